"""Quorlane from Python: simulations and experiments of self-organizing data.

Quorlane simulates a network of up to nine nodes holding data as fragments of
clusters, with per-node demand, a clocked simulation and two fuzzy decision
models per fragment that partition, migrate, combine, replicate and destroy
copies of the data. This module runs the same core, set up by the same code,
as the headless runner quorlane-sim and the experiment runner
quorlane-experiment: a run from Python gives the numbers those programs give
for the same settings, value for value.

Simulations
-----------
    import quorlane
    sim = quorlane.Simulation(demands="auto", fragments="multi",
                              self_organization="on", operations="pmcrd", seed=7)
    trace = sim.run(1000)          # a Trace: one row per tick
    trace.response                 # numpy arrays, one per column
    trace.to_pandas()              # a pandas DataFrame (when pandas is installed)
    sim.state()                    # the final state, as quorlane-sim --state writes it
    sim.nodes(), sim.links(), sim.fragments()   # per-node, per-link, per-fragment tables
    sim.save("after.net")          # a design the desktop program opens

Every quorlane-sim option is a keyword (without the leading --, with _ for -):
see quorlane.settings() or help(quorlane.Simulation). `network="start.net"`
(or the first argument) starts from a saved design instead of the default
network, as the desktop program's New command would give.

Runs release the interpreter lock, so simulations work side by side in
threads. Ctrl+C (an interrupt in a notebook) stops a run between two ticks
with KeyboardInterrupt; the ticks worked so far stay and the simulation can go
on with another run().

Experiments
-----------
    exp = quorlane.Experiment("examples/replication-and-thresholds.toml")
    exp.plan()        # the planned runs
    exp.run(jobs=4)   # works the runs still missing, writes tables and plots
    exp.runs(), exp.summary(), exp.ticks_table()   # the tables it writes

Errors
------
Bad input raises quorlane.InputError (a ValueError) and a file that cannot be
written quorlane.OutputError (an OSError), both quorlane.Error, with the same
one-line message the programs print.

The version and the commit of the build are quorlane.__version__ and
quorlane.__commit__.
"""

import json as _json
import os as _os

from . import _quorlane

__all__ = [
    "Simulation",
    "Trace",
    "Experiment",
    "Error",
    "InputError",
    "OutputError",
    "settings",
    "TRACE_COLUMNS",
]

__version__ = _quorlane.version
__commit__ = _quorlane.commit

Error = _quorlane.Error
InputError = _quorlane.InputError
OutputError = _quorlane.OutputError
Error.__module__ = InputError.__module__ = OutputError.__module__ = __name__

#: The columns of a trace, in the order of quorlane-sim --trace.
TRACE_COLUMNS = (
    "tick",
    "response",
    "resource",
    "activity",
    "fragments",
    "replicas",
    "fastest",
    "slowest",
    "minimum_usage",
    "maximum_usage",
)

# quorlane-sim options that are outputs or program actions: Python has methods for them.
_NOT_SETTINGS = {
    "--trace": "the trace is what Simulation.run() returns",
    "--state": "use Simulation.state()",
    "--metrics": "quorlane-sim --metrics writes the sampled metrics; from Python use "
    "Simulation.nodes(), links() and fragments() between runs",
    "--decisions": "quorlane-sim --decisions writes every migration and replication "
    "decision as CSV; run it with the same settings for the same decisions",
    "--save": "use Simulation.save(path)",
    "--help": "use help(quorlane)",
    "--version": "see quorlane.__version__",
}


def _pandas():
    try:
        import pandas
    except ImportError:
        return None
    return pandas


def settings():
    """Every setting a Simulation takes by keyword, as {keyword: (value, description)}.

    The list is quorlane-sim's own option table, so it holds every option the
    runner in this build knows: a keyword is the option without its leading
    -- and with _ in place of -, for example self_organization for
    --self-organization.
    """
    table = {}
    for name, value, description in _quorlane.options():
        if name in _NOT_SETTINGS:
            continue
        table[name[2:].replace("-", "_")] = (value, description)
    return table


def _option_value(keyword, value_name, value):
    if isinstance(value, bool):
        if value_name == "off|on":
            return "on" if value else "off"
        raise InputError("%s: %r is not one of %s" % (keyword, value, value_name))
    if isinstance(value, (list, tuple)):
        return ",".join(str(item) for item in value)
    if isinstance(value, _os.PathLike):
        return _os.fspath(value)
    return str(value)


def _arguments(keywords):
    """quorlane-sim's arguments for the keywords, checked by its parser."""
    options = {name: value for name, value, _ in _quorlane.options()}
    arguments = []
    for keyword, value in keywords.items():
        name = "--" + keyword.replace("_", "-")
        if name in _NOT_SETTINGS:
            raise InputError("%s is not a setting (%s)" % (keyword, _NOT_SETTINGS[name]))
        if name not in options:
            raise InputError("unknown setting '%s' (see quorlane.settings())" % keyword)
        if value is None:
            continue
        arguments += [name, _option_value(keyword, options[name], value)]
    return arguments


def _table(rows):
    """A pandas DataFrame of the rows (dicts) when pandas is there, else a dict of lists."""
    pandas = _pandas()
    if pandas is not None:
        return pandas.DataFrame(rows)
    columns = {}
    for row in rows:
        for key in row:
            columns.setdefault(key, [])
    for row in rows:
        for key in columns:
            columns[key].append(row.get(key))
    return columns


class Trace:
    """The trace of ticks: one row per tick, the columns of quorlane-sim --trace.

    Each column is a numpy array attribute: tick, activity, fragments and
    replicas as integers; response, resource and the four extremes (fastest,
    slowest, minimum_usage, maximum_usage) as floats, NaN where the runner
    writes an empty field (a tick without a network takes no samples).
    trace["response"] is the same as trace.response; len(trace) is the number
    of ticks.
    """

    def __init__(self, columns):
        self._columns = {name: columns[name] for name in TRACE_COLUMNS}

    def __getattr__(self, name):
        columns = self.__dict__.get("_columns", {})
        if name in columns:
            return columns[name]
        raise AttributeError(name)

    def __getitem__(self, name):
        return self._columns[name]

    def __len__(self):
        return len(self._columns["tick"])

    def __repr__(self):
        return "<quorlane.Trace of %d ticks>" % len(self)

    def columns(self):
        """The columns as a dict {name: numpy array}, in the trace's order."""
        return dict(self._columns)

    def to_pandas(self):
        """The trace as a pandas DataFrame, one row per tick (needs pandas)."""
        pandas = _pandas()
        if pandas is None:
            raise ImportError("to_pandas() needs pandas (Debian: python3-pandas)")
        return pandas.DataFrame(self._columns)

    def to_csv(self):
        """The trace as the text quorlane-sim --trace writes."""
        lines = [",".join(TRACE_COLUMNS)]
        for k in range(len(self)):
            fields = []
            for name in TRACE_COLUMNS:
                value = self._columns[name][k]
                fields.append("" if value != value else str(int(value)))
            lines.append(",".join(fields))
        return "\n".join(lines) + "\n"


class Simulation:
    """One simulation, set up exactly as quorlane-sim sets it up.

    Simulation(network=None, **settings): without a network, the default
    network as the New command gives it; with one (a path), the saved design:
    its network, state, settings and random generator. The keywords are
    quorlane-sim's options without the leading -- and with _ for -:

{settings}

    Values are given as on the command line (strings or numbers); lists such
    as frequencies=[10, 5, 10, 5, 3, 10] may be lists, and an off|on setting
    may be True or False. A setting that is None is left out. Bad settings
    raise quorlane.InputError with quorlane-sim's message. ticks= sets how
    many ticks run() works when not told.
    """

    def __init__(self, network=None, **settings):
        if network is not None:
            settings["network"] = network
        self._settings = dict(settings)
        self._core = _quorlane._Simulation(_arguments(settings))

    def __repr__(self):
        return "<quorlane.Simulation at tick %d>" % self.tick_count

    @property
    def settings(self):
        """The keywords this simulation was set up with."""
        return dict(self._settings)

    @property
    def tick_count(self):
        """The clock: ticks worked since the network was new (a design brings its own)."""
        return self._core.tick_count

    def run(self, ticks=None, record=True):
        """Works ticks more ticks (default: the ticks setting, 100) and returns their Trace.

        Run after run continue one simulation: run(500) twice works the ticks
        run(1000) works. The interpreter lock is released while it works;
        Ctrl+C stops it between ticks with KeyboardInterrupt, and the ticks
        worked stay in the simulation and in its trace. Each tick's row takes
        about 50 bytes; record=False works the ticks without keeping rows (the
        Trace returned is then empty, and so is this stretch of sim.trace).
        """
        if ticks is None:
            ticks = self._core.default_ticks
        first = self._core.run(int(ticks), bool(record))
        return Trace(self._core.columns(first))

    @property
    def stopped(self):
        """The stop_when condition that ended the runs and the tick it held at, or None.

        A simulation set up with stop_when="steady:50" (any --stop-when
        condition) ends its run after the first tick at which the condition
        holds; further run() calls then work no ticks.
        """
        stopped, tick, condition = self._core.run_end
        return (condition, tick) if stopped else None

    @property
    def trace(self):
        """The Trace of every tick worked from Python so far (and recorded)."""
        return Trace(self._core.columns(0))

    def state(self):
        """The state as a dict: what quorlane-sim --state writes as JSON.

        The clock and operation count, the histories and extremes, every node
        with its fragments and clusters, every link, and the routing tables.
        """
        return _json.loads(self._core.state_json())

    def state_json(self):
        """The state as the JSON text quorlane-sim --state writes, byte for byte."""
        return self._core.state_json()

    def nodes(self):
        """Per-node figures: one row per node, the node's values of state()."""
        return _table(
            [{k: v for k, v in node.items() if k != "fragments"} for node in self.state()["nodes"]]
        )

    def links(self):
        """Per-link figures: one row per link, the link's values of state()."""
        return _table(list(self.state()["links"]))

    def fragments(self):
        """Per-fragment figures: one row per fragment (or copy) with its node's id first.

        The per-node lists of state() (node_demand, ...) and the clusters stay
        lists; clusters is their number here.
        """
        rows = []
        for node in self.state()["nodes"]:
            for fragment in node["fragments"]:
                row = {"node": node["id"]}
                for key, value in fragment.items():
                    row[key] = len(value) if key == "clusters" else value
                rows.append(row)
        return _table(rows)

    def save(self, path):
        """Saves the simulation as a network design at path.

        The desktop program opens it and Simulation(path) or quorlane-sim
        --network go on from it. An existing file is replaced only once the new
        design is complete; a failure raises quorlane.OutputError.
        """
        self._core.save(_os.fspath(path))


class Experiment:
    """An experiment file, read, planned and worked as quorlane-experiment does it.

    Experiment(path, output=None): the TOML file at path (see man 5
    quorlane-experiment); output replaces the output folder the file names. A
    bad file raises quorlane.InputError with the line quorlane-experiment
    prints ("sweep.toml:14:26: ...").
    """

    def __init__(self, path, output=None):
        self._path = _os.fspath(path)
        self._output = None if output is None else _os.fspath(output)
        self._core = _quorlane._Experiment(self._path, self._output)

    def __repr__(self):
        return "<quorlane.Experiment %s: %d runs>" % (self._path, len(self._core.runs()))

    @property
    def output_folder(self):
        """The folder the results go to."""
        return self._core.output_folder

    @property
    def ticks(self):
        """The ticks of each run."""
        return self._core.ticks

    @property
    def warm_up(self):
        """The first ticks of each run that the per-run figures leave out."""
        return self._core.warm_up

    @property
    def seeds(self):
        """The seeds each combination runs with."""
        return list(self._core.seeds)

    @property
    def varied(self):
        """The names of the varied settings, in the file's order."""
        return list(self._core.varied)

    def plan(self):
        """The planned runs: run, combination, each varied setting, seed and arguments.

        arguments are the quorlane-sim arguments that repeat the run; runs and
        combinations count from 1 and the settings are named (with _ for -) as
        runs.csv names them.
        """
        names = [name.replace("-", "_") for name in self.varied]
        rows = []
        for run, combination, values, seed, arguments in self._core.runs():
            row = {"run": run, "combination": combination + 1}
            row.update(zip(names, values))
            row["seed"] = seed
            row["arguments"] = list(arguments)
            rows.append(row)
        return _table(rows)

    def simulation(self, run):
        """A Simulation set up as run number run (from 1) of the plan is set up."""
        for number, _, _, _, arguments in self._core.runs():
            if number == run:
                sim = Simulation.__new__(Simulation)
                sim._settings = {"arguments": list(arguments)}
                sim._core = _quorlane._Simulation(list(arguments))
                return sim
        raise InputError("run %r is not in the plan (1..%d)" % (run, len(self._core.runs())))

    def run(self, jobs=None):
        """Works the runs still missing and writes the tables and plots.

        jobs runs at a time (default: every core). Runs already complete in
        the output folder are kept, as quorlane-experiment keeps them. The
        interpreter lock is released while the runs are worked; Ctrl+C takes
        effect once they are done (run() again works only what is missing).
        Returns the experiment, so exp.run().summary() reads on.
        """
        self._core.run(None if jobs is None else int(jobs))
        return self

    def _read(self, name):
        path = _os.path.join(self.output_folder, name)
        if not _os.path.exists(path):
            raise InputError("%s: not written yet (run the experiment first)" % path)
        pandas = _pandas()
        if pandas is not None:
            return pandas.read_csv(path)
        import csv

        with open(path, newline="") as text:
            rows = list(csv.DictReader(text))
        return _table(rows)

    def runs(self):
        """runs.csv: one row per run with its settings, seed and per-run figures."""
        return self._read("runs.csv")

    def summary(self):
        """summary.csv: one row per combination with means, deviations and 95 % intervals."""
        return self._read("summary.csv")

    def ticks_table(self):
        """ticks.csv: every run's trace in one long table, run first."""
        return self._read("ticks.csv")


def _settings_text():
    lines = []
    for keyword, (value, description) in settings().items():
        head = "    %s=%s" % (keyword, value if value else "")
        lines.append(head)
        words = description.split()
        line = "        "
        for word in words:
            if len(line) + len(word) > 76:
                lines.append(line.rstrip())
                line = "        "
            line += word + " "
        lines.append(line.rstrip())
    return "\n".join(lines)


Simulation.__doc__ = Simulation.__doc__.replace("{settings}", _settings_text())
