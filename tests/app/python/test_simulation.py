# quorlane.Simulation gives what quorlane-sim gives for the same settings: the trace value for
# value, the state and the saved design byte for byte, and the same one-line messages.
import json
import os
import signal
import threading

import numpy
import pytest

import quorlane

SELF_ORGANIZING = dict(
    demands="auto", fragments="multi", self_organization="on", operations="pmcrd", seed=7
)

CASES = [
    ({}, []),
    (
        SELF_ORGANIZING,
        ["--demands", "auto", "--fragments", "multi", "--self-organization", "on",
         "--operations", "pmcrd", "--seed", "7"],
    ),
    (
        dict(demands="auto", fragments="multi", clusters="different", self_organization=True,
             operations="mr", frequencies=[20, 10, 20, 5, 10, 10], thresholds=(60, 35, 35, 50, 10),
             replication_level=80, update_ratio=25, replica_sync=70, seed=2**64 - 1),
        ["--demands", "auto", "--fragments", "multi", "--clusters", "different",
         "--self-organization", "on", "--operations", "mr", "--frequencies", "20,10,20,5,10,10",
         "--thresholds", "60,35,35,50,10", "--replication-level", "80", "--update-ratio", "25",
         "--replica-sync", "70", "--seed", str(2**64 - 1)],
    ),
]


# A generated network, when the runner has the generator.
GENERATED = (
    dict(generate="random", generate_nodes=7, generate_seed=11, demands="auto", fragments="multi",
         self_organization="on", operations="pmcrd", seed=4),
    ["--generate", "random", "--generate-nodes", "7", "--generate-seed", "11", "--demands", "auto",
     "--fragments", "multi", "--self-organization", "on", "--operations", "pmcrd", "--seed", "4"],
)
if "generate" in quorlane.settings():
    CASES.append(GENERATED)


def parse_csv(text):
    lines = text.splitlines()
    assert lines[0] == ",".join(quorlane.TRACE_COLUMNS)
    return [line.split(",") for line in lines[1:]]


def assert_trace_equals_csv(trace, text):
    rows = parse_csv(text)
    assert len(trace) == len(rows)
    for index, name in enumerate(quorlane.TRACE_COLUMNS):
        expected = numpy.array([float(row[index]) if row[index] else numpy.nan for row in rows])
        numpy.testing.assert_array_equal(trace[name], expected, err_msg=name)
    assert trace.to_csv() == text


@pytest.mark.parametrize("keywords,arguments", CASES)
def test_a_thousand_ticks_equal_the_runner(keywords, arguments, run_sim):
    status, out, err = run_sim(*arguments, "--ticks", "1000", "--trace", "-")
    assert (status, err) == (0, "")
    sim = quorlane.Simulation(**keywords)
    assert_trace_equals_csv(sim.run(1000), out)
    assert sim.tick_count == 1000


def test_runs_one_after_another_work_the_ticks_of_one_run(run_sim, tmp_path):
    state = tmp_path / "state.json"
    saved = tmp_path / "runner.net"
    status, out, _ = run_sim("--demands", "auto", "--fragments", "multi", "--self-organization",
                             "on", "--operations", "pmcrd", "--seed", "7", "--ticks", "1000",
                             "--trace", "-", "--state", str(state), "--save", str(saved))
    assert status == 0
    sim = quorlane.Simulation(**SELF_ORGANIZING)
    first = sim.run(150)
    assert len(first) == 150
    sim.run(0)
    sim.run(850)
    assert_trace_equals_csv(sim.trace, out)
    assert sim.state_json() == state.read_text()
    assert sim.state() == json.loads(state.read_text())
    sim.save(tmp_path / "python.net")
    assert (tmp_path / "python.net").read_bytes() == saved.read_bytes()


def test_a_saved_design_goes_on_as_the_runner_goes_on(run_sim, fixtures, tmp_path):
    design = os.path.join(fixtures, "self-organized.net")
    status, out, _ = run_sim("--network", design, "--seed", "3", "--ticks", "200", "--trace", "-")
    assert status == 0
    sim = quorlane.Simulation(design, seed=3)
    assert_trace_equals_csv(sim.run(200), out)
    # The keyword and the first argument are the same.
    again = quorlane.Simulation(network=design, seed=3, ticks=200)
    assert_trace_equals_csv(again.run(), out)


def test_four_simulations_in_threads_equal_one_after_another():
    settings = [dict(SELF_ORGANIZING, seed=seed) for seed in (1, 2, 3, 4)]
    alone = [quorlane.Simulation(**s).run(600).to_csv() for s in settings]
    results = [None] * 4
    sims = [quorlane.Simulation(**s) for s in settings]

    def work(k):
        results[k] = sims[k].run(600).to_csv()

    threads = [threading.Thread(target=work, args=(k,)) for k in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == alone
    assert len(set(alone)) == 4


def test_a_stop_condition_ends_the_run_as_the_runner_ends_it(run_sim):
    if "stop_when" not in quorlane.settings():
        pytest.skip("this quorlane-sim has no --stop-when")
    arguments = ["--demands", "auto", "--fragments", "multi", "--self-organization", "on",
                 "--operations", "pmcrd", "--seed", "7", "--stop-when", "steady:20"]
    status, out, _ = run_sim(*arguments, "--ticks", "3000", "--trace", "-")
    assert status == 0
    sim = quorlane.Simulation(**SELF_ORGANIZING, stop_when="steady:20")
    sim.run(1000)
    sim.run(2000)
    assert sim.trace.to_csv() == out
    rows = len(parse_csv(out))
    if rows < 3000:
        assert sim.stopped == ("steady:20", rows - 1)
        assert len(sim.run(10)) == 0


def test_tables_are_the_state_as_rows():
    sim = quorlane.Simulation(**SELF_ORGANIZING)
    sim.run(300)
    state = sim.state()
    nodes = sim.nodes()
    links = sim.links()
    fragments = sim.fragments()
    assert list(nodes["id"]) == [node["id"] for node in state["nodes"]]
    assert list(nodes["utilization"]) == [node["utilization"] for node in state["nodes"]]
    assert list(links["id"]) == [link["id"] for link in state["links"]]
    count = sum(len(node["fragments"]) for node in state["nodes"])
    assert len(fragments["id"]) == count
    assert len(sim.trace.to_pandas()) == 300


@pytest.mark.parametrize(
    "keywords,arguments",
    [
        (dict(demands="sometimes"), ["--demands", "sometimes"]),
        (dict(replication_level=120), ["--replication-level", "120"]),
        (dict(frequencies=[1, 2, 3]), ["--frequencies", "1,2,3"]),
        (dict(operations="pmx"), ["--operations", "pmx"]),
        (dict(seed=-1), ["--seed", "-1"]),
        (dict(select=(9, 1)), ["--select", "9,1"]),
        (dict(network="/nonexistent/start.net"), ["--network", "/nonexistent/start.net"]),
    ],
)
def test_bad_settings_raise_the_runners_message(keywords, arguments, run_sim):
    status, _, err = run_sim(*arguments)
    assert status == 2
    with pytest.raises(quorlane.InputError) as raised:
        quorlane.Simulation(**keywords)
    assert "quorlane-sim: " + str(raised.value) + "\n" == err
    assert isinstance(raised.value, ValueError)


@pytest.mark.parametrize(
    "keywords,message",
    [
        (dict(speed=3), "unknown setting 'speed' (see quorlane.settings())"),
        (dict(trace="t.csv"), "trace is not a setting (the trace is what Simulation.run() returns)"),
        (dict(fragments=True), "fragments: True is not one of single|multi"),
    ],
)
def test_keywords_that_are_no_setting(keywords, message):
    with pytest.raises(quorlane.InputError, match="^" + message.replace("(", r"\(").replace(")", r"\)") + "$"):
        quorlane.Simulation(**keywords)


def test_bad_runs_and_saves_keep_the_simulation(tmp_path):
    sim = quorlane.Simulation()
    with pytest.raises(quorlane.InputError, match="below 0"):
        sim.run(-1)
    with pytest.raises(quorlane.OutputError) as raised:
        sim.save(tmp_path / "missing" / "folder" / "x.net")
    assert isinstance(raised.value, OSError)
    assert "\n" not in str(raised.value)
    sim.run(10)
    assert sim.tick_count == 10


def test_ctrl_c_stops_between_ticks_and_the_simulation_goes_on(run_sim):
    sim = quorlane.Simulation(**SELF_ORGANIZING)
    timer = threading.Timer(0.3, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            sim.run(2_000_000_000)
    finally:
        timer.cancel()
    worked = sim.tick_count
    assert 0 < worked < 2_000_000_000
    assert len(sim.trace) == worked
    sim.run(25)
    status, out, _ = run_sim("--demands", "auto", "--fragments", "multi", "--self-organization",
                             "on", "--operations", "pmcrd", "--seed", "7", "--ticks",
                             str(worked + 25), "--trace", "-")
    assert status == 0
    assert sim.trace.to_csv() == out


def test_settings_are_the_runners_options(run_sim):
    table = quorlane.settings()
    _, usage, _ = run_sim("--help")
    for keyword in table:
        assert "--" + keyword.replace("_", "-") in usage
    for keyword in ("ticks", "demands", "operations", "seed", "network", "select"):
        assert keyword in table
    for output in ("trace", "state", "save", "help", "version"):
        assert output not in table


def test_help_reads_as_a_manual():
    import pydoc

    text = pydoc.render_doc(quorlane, renderer=pydoc.plaintext)
    for words in ("quorlane.Simulation(", "Ctrl+C", "Experiment(", "self_organization=off|on",
                  "replication_level=N"):
        assert words in text
    for name in quorlane.__all__:
        item = getattr(quorlane, name)
        if callable(item):
            assert item.__doc__, name
    for cls in (quorlane.Simulation, quorlane.Trace, quorlane.Experiment):
        for name, member in vars(cls).items():
            if not name.startswith("_") and (callable(member) or isinstance(member, property)):
                assert member.__doc__, cls.__name__ + "." + name
    assert quorlane.__version__
    assert quorlane.__commit__


def test_without_pandas_tables_are_dicts_of_lists(monkeypatch):
    monkeypatch.setattr(quorlane, "_pandas", lambda: None)
    sim = quorlane.Simulation(**SELF_ORGANIZING)
    trace = sim.run(20)
    nodes = sim.nodes()
    assert isinstance(nodes, dict)
    assert nodes["id"] == [node["id"] for node in sim.state()["nodes"]]
    assert len(trace.columns()["tick"]) == 20
    with pytest.raises(ImportError, match="python3-pandas"):
        trace.to_pandas()
