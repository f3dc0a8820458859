# The programs and files the Python tests compare the module with; CTest passes their paths.
import os
import subprocess

import pytest


def _path(variable):
    value = os.environ.get(variable)
    if not value:
        pytest.skip("%s is not set (run the Python tests through ctest)" % variable)
    return value


@pytest.fixture(scope="session")
def sim_program():
    return _path("QUORLANE_SIM")


@pytest.fixture(scope="session")
def experiment_program():
    return _path("QUORLANE_EXPERIMENT")


@pytest.fixture(scope="session")
def fixtures():
    return _path("QUORLANE_DESIGN_FIXTURES")


@pytest.fixture(scope="session")
def run_sim(sim_program):
    """Runs quorlane-sim with the arguments; returns (status, stdout, stderr)."""

    def run(*arguments):
        done = subprocess.run([sim_program, *arguments], capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr

    return run
