# quorlane.Experiment plans, works and reads an experiment as quorlane-experiment does: the same
# plan, the same files byte for byte, the same one-line messages.
import os
import subprocess

import pytest

import quorlane

SWEEP = """\
output = "results"
ticks = 120
warm-up = 20
replications = 2

[base]
demands = "auto"
fragments = "multi"
self-organization = "on"
operations = "pmcrd"

[vary]
replication-level = [20, 80]
"""


@pytest.fixture
def sweep(tmp_path):
    path = tmp_path / "sweep.toml"
    path.write_text(SWEEP)
    return path


def test_plan_run_and_tables_equal_the_runner(sweep, tmp_path, experiment_program):
    done = subprocess.run([experiment_program, str(sweep), "--output", str(tmp_path / "runner")],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    experiment = quorlane.Experiment(sweep)
    plan = experiment.plan()
    assert list(plan["run"]) == [1, 2, 3, 4]
    assert list(plan["combination"]) == [1, 1, 2, 2]
    assert list(plan["seed"]) == [1, 2, 1, 2]
    assert list(plan["replication_level"]) == ["20", "20", "80", "80"]
    assert experiment.varied == ["replication-level"]
    assert (experiment.ticks, experiment.warm_up, experiment.seeds) == (120, 20, [1, 2])
    experiment.run(jobs=2)
    for name in ("runs.csv", "ticks.csv", "summary.csv"):
        mine = os.path.join(experiment.output_folder, name)
        with open(mine, "rb") as a, open(tmp_path / "runner" / name, "rb") as b:
            assert a.read() == b.read(), name
    assert len(experiment.runs()) == 4
    assert len(experiment.summary()) == 2
    assert len(experiment.ticks_table()) == 4 * 120
    # A run of the plan set up on its own gives the run's trace.
    sim = experiment.simulation(3)
    trace = sim.run(120).to_pandas()
    ticks = experiment.ticks_table()
    third = ticks[ticks["run"] == 3][list(quorlane.TRACE_COLUMNS)].reset_index(drop=True)
    assert trace.fillna(-1).astype("int64").equals(third.fillna(-1).astype("int64"))


def test_a_bad_file_raises_the_runners_message(tmp_path, experiment_program):
    path = tmp_path / "bad.toml"
    path.write_text(SWEEP.replace("[20, 80]", "[20, 120]"))
    done = subprocess.run([experiment_program, str(path)], capture_output=True, text=True)
    assert done.returncode == 2
    with pytest.raises(quorlane.InputError) as raised:
        quorlane.Experiment(path)
    assert "quorlane-experiment: " + str(raised.value) + "\n" == done.stderr


def test_tables_before_the_run_say_so(sweep):
    experiment = quorlane.Experiment(sweep)
    with pytest.raises(quorlane.InputError, match="not written yet"):
        experiment.runs()
    with pytest.raises(quorlane.InputError, match="not in the plan"):
        experiment.simulation(5)
