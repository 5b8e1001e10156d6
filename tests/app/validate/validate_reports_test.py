#!/usr/bin/env python3
"""ferrule-host as a consumer sees it: validate's JSON report read with Python's json module
and its JUnit report with an XML parser, for the build's plug-in folder and fake ones; and
the refusals of run, serve and validate for plug-in folders that cannot be used, each with
its message and exit status.

Usage: validate_reports_test.py --plugin-dir DIR --fakes DIR --library-name NAME --sill FILE
       -- HOST_COMMAND...   (the command that starts ferrule-host, an emulator first if any)
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

CHECKS = ["exports", "interfaces", "shared count", "balanced lookups", "info with null pointers",
          "CreateGUI flags", "missing ferrule.xml", "broken ferrule.xml", "no panel",
          "round trips", "random sessions"]


class Host:
    def __init__(self, options):
        self.command = options.host
        self.library_name = options.library_name
        self.windows = options.library_name.endswith(".dll")

    def run(self, args, env=None):
        environment = dict(os.environ)
        # A crash must reach the validator as the signal, not as a sanitizer's report.
        for variable in ("ASAN_OPTIONS", "TSAN_OPTIONS"):
            environment[variable] = environment.get(variable, "") + ":handle_segv=0"
        environment.update(env or {})
        return subprocess.run(self.command + args, stdin=subprocess.DEVNULL,
                              capture_output=True, env=environment, timeout=300)

    def module_path(self, folder):
        return folder + ("\\" if self.windows else "/") + self.library_name

    def path_list(self, folders):
        return (";" if self.windows else ":").join(folders)


failures = []


def expect(condition, what, result=None):
    if not condition:
        detail = ""
        if result is not None:
            detail = "\n  stdout: %r\n  stderr: %r" % (result.stdout.decode(errors="replace")[-2000:],
                                                       result.stderr.decode(errors="replace")[-2000:])
        failures.append(what + detail)


def json_report(result):
    """The objects of a JSON report, one a line; every line must parse."""
    objects = [json.loads(line) for line in result.stdout.decode().splitlines()]
    checks = [item for item in objects if item["type"] == "check"]
    summaries = [item for item in objects if item["type"] == "summary"]
    expect(len(summaries) == 1 and objects[-1] is summaries[0], "one summary, last", result)
    return checks, summaries[0]


def junit_cases(path):
    """The test suite element and {name: testcase element} of a JUnit file."""
    root = ElementTree.parse(path).getroot()
    expect(root.tag == "testsuites", "a <testsuites> root")
    suite = root.find("testsuite")
    return suite, {case.get("name"): case for case in suite.findall("testcase")}


def test_list(host, options):
    result = host.run(["validate", "--list"])
    expect(result.returncode == 0, "--list exits 0", result)
    expect(result.stdout.decode().splitlines() == CHECKS, "--list prints every check", result)


def test_json_of_a_good_folder(host, options):
    result = host.run(["validate", "--plugin-dir", options.plugin_dir, "--iterations", "2",
                       "--format", "json"])
    expect(result.returncode == 0, "the build's folder passes", result)
    checks, summary = json_report(result)
    expect([check["name"] for check in checks] == CHECKS, "a JSON object per check", result)
    expect(all(check["result"] == "pass" and check["detail"] for check in checks),
           "every check passes with a detail", result)
    expect(summary == {"type": "summary", "pluginDir": options.plugin_dir, "passed": 11,
                       "failed": 0, "skipped": 0}, "the summary counts 11 passes", result)


def test_junit_with_a_skip(host, options, scratch):
    report = os.path.join(scratch, "skip.xml")
    result = host.run(["validate", "--plugin-dir", options.plugin_dir, "--iterations", "0",
                       "--only", "random sessions,exports", "--junit", report])
    expect(result.returncode == 0, "a skip is no failure", result)
    expect(result.stdout.decode().endswith("1 of 1 checks passed, 1 skipped\n"),
           "the text summary counts the skip", result)
    suite, cases = junit_cases(report)
    expect((suite.get("tests"), suite.get("failures"), suite.get("skipped")) == ("2", "0", "1"),
           "the suite counts 2 cases, 1 skipped")
    expect(list(cases) == ["exports", "random sessions"], "a test case per check, in order")
    skipped = cases["random sessions"].find("skipped")
    expect(skipped is not None and "--iterations 0" in skipped.get("message"),
           "the skip says why")
    expect(len(list(cases["exports"])) == 0, "a passing case holds nothing")


def fault_run(host, options, scratch, fault, only, more=()):
    """validate on a fake folder in both forms at once: (result, JSON checks, summary, JUnit
    cases by name)."""
    report = os.path.join(scratch, fault + ".xml")
    result = host.run(["validate", "--plugin-dir", os.path.join(options.fakes, fault),
                       "--iterations", "1", "--only", ",".join(only), "--format", "json",
                       "--junit", report] + list(more))
    expect(result.returncode == 1, fault + ": exit status 1", result)
    checks, summary = json_report(result)
    expect([check["name"] for check in checks] == only, fault + ": every check reported", result)
    _, cases = junit_cases(report)
    return result, {check["name"]: check for check in checks}, summary, cases


def expect_failure(fault, name, checks, cases, start, result):
    detail = checks[name]["detail"]
    expect(checks[name]["result"] == "fail" and detail.startswith(start),
           "%s: %s fails with %r, not %r" % (fault, name, start, detail), result)
    failure = cases[name].find("failure")
    expect(failure is not None and failure.get("message") == detail,
           "%s: the JUnit failure of %s carries the message" % (fault, name))


def test_crash_in_startup(host, options, scratch):
    only = ["exports", "interfaces", "no panel"]
    result, checks, summary, cases = fault_run(host, options, scratch, "crashing_startup", only)
    expect(checks["exports"]["result"] == "pass", "crashing_startup: the exports pass", result)
    for name in ["interfaces", "no panel"]:
        expect_failure("crashing_startup", name, checks, cases, "crashed: the check's process ",
                       result)
    expect((summary["passed"], summary["failed"]) == (1, 2), "crashing_startup: summed up", result)


def test_hang_in_create_gui(host, options, scratch):
    only = ["exports", "CreateGUI flags"]
    result, checks, summary, cases = fault_run(host, options, scratch, "hanging_gui", only,
                                               ["--timeout", "1.5"])
    expect_failure("hanging_gui", "CreateGUI flags", checks, cases,
                   "hung: the check's process did not end within 1.5 s and was killed", result)
    expect((summary["passed"], summary["failed"]) == (1, 1), "hanging_gui: summed up", result)


def test_truncated_library(host, options, scratch):
    result, checks, summary, cases = fault_run(host, options, scratch, "truncated", CHECKS)
    library = host.module_path(os.path.join(options.fakes, "truncated"))
    expect(checks["exports"]["detail"].startswith("the plug-in library \"%s\" is damaged" % library),
           "truncated: the exports check names the library", result)
    for name in CHECKS:  # some checks use copies of the folder
        expect("is damaged: it is only 4096 bytes long, and its " in checks[name]["detail"],
               "truncated: %s names the damage" % name, result)
        expect(cases[name].find("failure") is not None, "truncated: %s is a JUnit failure" % name)
    expect(summary["failed"] == 11, "truncated: every check fails", result)


def test_refusals(host, options, scratch):
    """Plug-in folders the host cannot use: each refused with its message and exit status 1."""
    empty = os.path.join(scratch, "empty")
    os.mkdir(empty)
    not_a_folder = os.path.join(scratch, "file")
    open(not_a_folder, "w").close()
    not_a_plugin = os.path.join(scratch, "not-a-plugin")
    os.mkdir(not_a_plugin)
    shutil.copy(options.sill, host.module_path(not_a_plugin).replace("\\", "/"))
    truncated = os.path.join(options.fakes, "truncated")
    damaged = ("the plug-in library \"%s\" is damaged: it is only 4096 bytes long, and its "
               % host.module_path(truncated))
    cannot = "ferrule-host: cannot load the plug-in in \"%s\": "
    rows = [
        # (command line, environment, exit status, the start of standard error)
        (["--plugin-dir", "/no/such/folder"], {}, 1,
         cannot % "/no/such/folder" + "the folder does not exist\n"),
        (["--plugin-dir", not_a_folder], {}, 1, cannot % not_a_folder + "the path is not a folder\n"),
        (["--plugin-dir", empty], {}, 1, cannot % empty + "the folder holds no plug-in library\n"),
        (["--plugin-dir", not_a_plugin], {}, 1,
         cannot % not_a_plugin + "the plug-in library does not export sparPlugin_Startup\n"),
        (["--plugin-dir", truncated], {}, 1, cannot % truncated + damaged),
        ([], {"FERRULE_PLUGIN_PATH": host.path_list(["/no/such/folder", truncated])}, 1,
         cannot % truncated + damaged),
        ([], {"FERRULE_PLUGIN_PATH": host.path_list(["/no/such/folder", empty,
                                                     options.plugin_dir])}, 0, ""),
        (["validate", "--plugin-dir", "/no/such/folder", "--only", "exports"], {}, 1,
         "ferrule-host validate: cannot load the plug-in in \"/no/such/folder\": "
         "the folder does not exist\n"),
    ]
    if not host.windows:
        rows.append((["serve", "--plugin-dir", truncated, "--port", "0"], {}, 1,
                     cannot % truncated + damaged))
    for args, env, status, stderr in rows:
        result = host.run(args, env)
        what = " ".join(args) + " " + repr(env)
        expect(result.returncode == status, "%s: exit status %d" % (what, status), result)
        expect(result.stderr.decode().startswith(stderr) and (stderr or not result.stderr),
               "%s: says %r" % (what, stderr), result)
    passed_over = host.run([], {"FERRULE_PLUGIN_PATH": host.path_list(["/no/such/folder",
                                                                       truncated])})
    expect(passed_over.stderr.decode().endswith(
        "ferrule-host: folders passed over before it:\n"
        "  \"/no/such/folder\" (FERRULE_PLUGIN_PATH): the folder does not exist\n"),
        "the folders passed over are listed", passed_over)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plugin-dir", required=True)
    parser.add_argument("--fakes", required=True)
    parser.add_argument("--library-name", required=True)
    parser.add_argument("--sill", required=True)
    parser.add_argument("host", nargs="+")
    options = parser.parse_args()
    host = Host(options)
    with tempfile.TemporaryDirectory() as scratch:
        test_list(host, options)
        test_json_of_a_good_folder(host, options)
        test_junit_with_a_skip(host, options, scratch)
        test_crash_in_startup(host, options, scratch)
        test_hang_in_create_gui(host, options, scratch)
        test_truncated_library(host, options, scratch)
        test_refusals(host, options, scratch)
    for failure in failures:
        print("FAILED:", failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
