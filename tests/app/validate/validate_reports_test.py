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
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

CHECKS = ["library.file", "library.exports", "object.counts", "object.interfaces",
          "object.shared-count", "object.balanced-lookups", "object.info-null-pointers",
          "panel.create-gui-flags", "panel.missing-description", "panel.broken-description",
          "panel.no-panel", "panel.round-trips", "sessions.random"]


def junitparser_module():
    """Debian's python3-junitparser, a JUnit reader that CI tools use, from Debian's own
    package folder when this interpreter is another one."""
    try:
        import junitparser
    except ImportError:
        sys.path.append("/usr/lib/python3/dist-packages")
        import junitparser
    return junitparser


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
        result = subprocess.run(self.command + args, stdin=subprocess.DEVNULL,
                                capture_output=True, env=environment, timeout=300)
        # The Windows programs end their lines with CR LF: the lines are compared without CR.
        result.stdout = result.stdout.replace(b"\r\n", b"\n")
        result.stderr = result.stderr.replace(b"\r\n", b"\n")
        return result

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
    ids = [line.split()[0] for line in result.stdout.decode().splitlines()]
    expect(ids == CHECKS, "--list prints every check", result)
    expect(all(len(line.split()) > 1 for line in result.stdout.decode().splitlines()),
           "--list gives each check its title", result)


def test_json_of_a_good_folder(host, options):
    result = host.run(["validate", "--plugin-dir", options.plugin_dir, "--iterations", "2",
                       "--format", "json"])
    expect(result.returncode == 0, "the build's folder passes", result)
    checks, summary = json_report(result)
    expect([check["name"] for check in checks] == CHECKS, "a JSON object per check", result)
    expect(all(check["result"] == "pass" and check["detail"] and check["title"]
               and check["seconds"] >= 0 and "broke" not in check for check in checks),
           "every check passes with a title, a detail and its time", result)
    expect(summary == {"type": "summary", "pluginDir": options.plugin_dir, "passed": 13,
                       "failed": 0, "skipped": 0, "notRun": 0, "firstFailure": None},
           "the summary counts 13 passes", result)


def test_junit_with_a_skip(host, options, scratch):
    report = os.path.join(scratch, "skip.xml")
    result = host.run(["validate", "--plugin-dir", options.plugin_dir, "--iterations", "0",
                       "--only", "sessions.random,library.exports", "--junit", report])
    expect(result.returncode == 0, "a skip is no failure", result)
    expect(result.stdout.decode().endswith("1 of 1 checks passed, 1 skipped\n"),
           "the text summary counts the skip", result)
    suite, cases = junit_cases(report)
    expect((suite.get("tests"), suite.get("failures"), suite.get("skipped")) == ("2", "0", "1"),
           "the suite counts 2 cases, 1 skipped")
    expect(list(cases) == ["library.exports", "sessions.random"],
           "a test case per check, in order")
    skipped = cases["sessions.random"].find("skipped")
    expect(skipped is not None and "--iterations 0" in skipped.get("message"),
           "the skip says why")
    expect(len(list(cases["library.exports"])) == 0, "a passing case holds nothing")
    expect([case.get("classname") for case in cases.values()]
           == ["validate.library", "validate.sessions"], "a classname per check group")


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


def expect_failure(fault, name, checks, cases, start, result, element="failure"):
    """A failure of `name` whose detail begins with `start`: in JUnit an <error> when the
    check's process broke, a <failure> when the plug-in answered wrong, with the detail as
    the message and the body."""
    detail = checks[name]["detail"]
    expect(checks[name]["result"] == "fail" and detail.startswith(start),
           "%s: %s fails with %r, not %r" % (fault, name, start, detail), result)
    expect(checks[name].get("broke", False) == (element == "error"),
           "%s: %s is marked broke exactly when its process broke" % (fault, name), result)
    failure = cases[name].find(element)
    expect(failure is not None and failure.get("message") == detail and failure.text == detail,
           "%s: the JUnit %s of %s carries the message and the body" % (fault, element, name))


def test_crash_in_startup(host, options, scratch):
    only = ["library.exports", "object.interfaces", "panel.no-panel"]
    result, checks, summary, cases = fault_run(host, options, scratch, "crashing_startup", only)
    expect(checks["library.exports"]["result"] == "pass", "crashing_startup: the exports pass",
           result)
    expect_failure("crashing_startup", "object.interfaces", checks, cases,
                   "crashed: the check's process ", result, "error")
    expect("sparPlugin_Startup(&object): did not return" in checks["object.interfaces"]["detail"],
           "crashing_startup: the last call is named", result)
    expect(checks["panel.no-panel"]["result"] == "skip" and checks["panel.no-panel"]["detail"]
           == "needs object.interfaces, which failed", "crashing_startup: the panel check skips",
           result)
    expect((summary["passed"], summary["failed"], summary["skipped"],
            summary["firstFailure"]) == (1, 1, 1, "object.interfaces"),
           "crashing_startup: summed up", result)


def test_hang_in_create_gui(host, options, scratch):
    only = ["library.exports", "panel.create-gui-flags"]
    result, checks, summary, cases = fault_run(host, options, scratch, "hanging_gui", only,
                                               ["--timeout", "1.5"])
    expect_failure("hanging_gui", "panel.create-gui-flags", checks, cases,
                   "hung: the check's process did not end within 1.5 s and was killed", result,
                   "error")
    expect(checks["panel.create-gui-flags"]["detail"].endswith(
        "CreateGUI(settings, flags 0, ...): did not return"), "hanging_gui: the hung call", result)
    expect((summary["passed"], summary["failed"]) == (1, 1), "hanging_gui: summed up", result)


def test_junit_of_a_crash_read_by_a_junit_reader(host, options, scratch):
    """A plug-in whose GetInfo writes through null pointers, its report read by junitparser:
    the times, the crash as an error with the last calls in its message and body, the
    plug-in's standard error captured, the skips, the absolute folder."""
    junitparser = junitparser_module()
    report = os.path.join(scratch, "crash.xml")
    result = host.run(["validate", "--plugin-dir", os.path.join(options.fakes, "info_null_write"),
                       "--iterations", "1", "--junit", report])
    expect(result.returncode == 1, "info_null_write: exit status 1", result)
    said = b"fake plug-in: GetInfo writes its three strings\n"
    expect(said in result.stderr, "info_null_write: its standard error still reaches ours", result)
    suites = list(junitparser.JUnitXml.fromfile(report))
    expect(len(suites) == 1, "one suite")
    suite = suites[0]
    expect((suite.tests, suite.failures, suite.errors, suite.skipped) == (13, 0, 1, 6),
           "the suite counts 13 cases, 1 error, 6 skipped: %r"
           % ((suite.tests, suite.failures, suite.errors, suite.skipped),))
    expect(suite.time is not None and suite.time >= 0, "the suite has its time")
    cases = {case.name: case for case in suite}
    expect(list(cases) == CHECKS, "a case per check")
    expect(all(case.time is not None and case.time >= 0 for case in cases.values()),
           "every case has its time")
    expect(all(case.classname == "validate." + name.split(".")[0] for name, case in cases.items()),
           "the classname is the check's group")
    crashed = cases["object.info-null-pointers"]
    errors = [r for r in crashed.result if isinstance(r, junitparser.Error)]
    expect(len(errors) == 1 and errors[0].message.startswith("crashed: ")
           and "GetInfo(null, null, null): did not return" in errors[0].message
           and errors[0].text == errors[0].message, "the crash is an error naming the call")
    expect(crashed.system_err is not None and said.decode() in crashed.system_err,
           "the plug-in's standard error is the case's system-err")
    skipped = [r for r in cases["panel.no-panel"].result if isinstance(r, junitparser.Skipped)]
    expect(len(skipped) == 1 and skipped[0].message == "needs object.info-null-pointers, which failed",
           "a dependent check is skipped with its reason")
    expect(all(cases[name].is_passed for name in CHECKS[:CHECKS.index(crashed.name)]),
           "the checks before the crash pass")
    folder = ElementTree.parse(report).getroot().find("testsuite/properties/property").get("value")
    expect(host.windows or folder == os.path.abspath(os.path.join(options.fakes, "info_null_write")),
           "the folder property is absolute: %r" % folder)


def test_truncated_library(host, options, scratch):
    result, checks, summary, cases = fault_run(host, options, scratch, "truncated", CHECKS)
    library = host.module_path(os.path.join(options.fakes, "truncated"))
    expect(checks["library.file"]["detail"].startswith(
        "the plug-in library \"%s\" is damaged: it is only 4096 bytes long, and its " % library),
        "truncated: the library check names the library and the damage", result)
    expect_failure("truncated", "library.file", checks, cases, "the plug-in library", result)
    for name in CHECKS[1:]:
        expect(checks[name]["result"] == "skip"
               and checks[name]["detail"].startswith("needs ")
               and checks[name]["detail"].endswith("library.file failed" if name != CHECKS[1]
                                                   else "library.file, which failed"),
               "truncated: %s is skipped for the library" % name, result)
        expect(cases[name].find("skipped") is not None, "truncated: %s is a JUnit skip" % name)
    expect((summary["failed"], summary["skipped"]) == (1, 12), "truncated: one failure", result)


def session_processes(session):
    """The numbers of the processes still in the session `session` (zombies included)."""
    found = subprocess.run(["pgrep", "-s", str(session)], capture_output=True)
    return found.stdout.decode().split()


def start_in_session(host, args, scratch):
    """validate started as the leader of a session of its own, its temporary files below a
    folder of the test's: (process, that folder)."""
    temporary = tempfile.mkdtemp(dir=scratch)
    environment = dict(os.environ, TMPDIR=temporary)
    process = subprocess.Popen(host.command + ["validate"] + args, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment,
                               start_new_session=True)
    return process, temporary


def end_session(process):
    """Kills what is left of the session of `process` (a failed test leaves nothing behind)."""
    subprocess.run(["pkill", "-KILL", "-s", str(process.pid)])
    process.kill()
    process.wait()


def test_forks_leave_nothing_behind(host, options, scratch):
    """A plug-in that starts looping processes in Startup or CreateGUI: when validate ends,
    no process of its session is left, none holds its output open, its scratch folder is gone."""
    for fault, only, more in [("forking_startup", "library.exports,object.interfaces,panel.no-panel",
                               []),
                              ("forking_gui", "library.exports,panel.create-gui-flags",
                               ["--timeout", "1"])]:
        process, temporary = start_in_session(
            host, ["--plugin-dir", os.path.join(options.fakes, fault), "--iterations", "1",
                   "--only", only] + more, scratch)
        try:
            out, _ = process.communicate(timeout=300)  # ends only once every writer is gone
            expect(process.returncode == 1, fault + ": exit status 1")
            expect("checks passed" in out.decode(), fault + ": the summary is printed")
            expect(session_processes(process.pid) == [],
                   fault + ": no process left, not %r" % session_processes(process.pid))
            expect(os.listdir(temporary) == [], fault + ": the scratch folder is removed")
        finally:
            end_session(process)


def test_stopped_by_a_signal(host, options, scratch):
    """SIGTERM while a check's plug-in loops in CreateGUI with looping children: validate kills
    them all, removes its scratch folder, writes both reports with the checks that did not run,
    and exits 128 + 15."""
    report = os.path.join(scratch, "stopped.xml")
    only = ["library.exports", "panel.create-gui-flags", "panel.no-panel", "panel.round-trips"]
    process, temporary = start_in_session(
        host, ["--plugin-dir", os.path.join(options.fakes, "forking_gui"), "--iterations", "1",
               "--only", ",".join(only), "--timeout", "3600", "--format", "json",
               "--junit", report], scratch)
    try:
        process.stdout.readline()  # the exports check's line: the next check is starting
        for _ in range(30000):  # a guard only: the loops start at once
            if len(session_processes(process.pid)) >= 5:  # validate, its child, three loops
                break
            time.sleep(0.01)
        process.send_signal(signal.SIGTERM)
        out, _ = process.communicate(timeout=300)
        expect(process.returncode == 128 + signal.SIGTERM, "stopped: exit status 143, not %d"
               % process.returncode)
        expect(session_processes(process.pid) == [], "stopped: no process of the run is left")
        expect(os.listdir(temporary) == [], "stopped: the scratch folder is removed")
        objects = [json.loads(line) for line in out.decode().splitlines()]
        expect(objects[-1]["type"] == "summary" and objects[-1]["notRun"] == 3,
               "stopped: the JSON summary counts 3 checks not run: %r" % objects[-1])
        suite, cases = junit_cases(report)
        expect(list(cases) == only, "stopped: the JUnit file lists every check")
        expect(len(list(cases["library.exports"])) == 0, "stopped: the check that ended passed")
        for name in only[1:]:
            skipped = cases[name].find("skipped")
            expect(skipped is not None and skipped.get("type") == "not run"
                   and skipped.get("message").startswith("not run: validate was stopped (signal 15"),
                   "stopped: %s is marked not run" % name)
        expect(suite.get("skipped") == "3", "stopped: the suite counts them")
    finally:
        end_session(process)


def test_forging_plugin(host, options, scratch):
    """A plug-in that writes a passing verdict wherever results could go and exits 0 fails."""
    result, checks, _, cases = fault_run(host, options, scratch, "forging_startup",
                                         ["object.interfaces"])
    expect_failure("forging_startup", "object.interfaces", checks, cases,
                   "exited: the check's process exited with status 0 before giving a result",
                   result, "error")


def test_results_come_only_from_the_validator(host, options, scratch):
    """The variables that once steered a check's child change nothing; the hidden option
    that does is refused unless a pipe and a secret come with it."""
    steered = host.run(["validate", "--plugin-dir", options.plugin_dir, "--iterations", "1",
                        "--only", "library.exports,panel.no-panel"],
                       {"FERRULE_VALIDATE_CHECK": "exports", "FERRULE_VALIDATE_RESULT": "x"})
    expect(steered.returncode == 0 and steered.stdout.decode().endswith("2 of 2 checks passed\n"),
           "the variables of the old child mode are ignored", steered)
    rows = [("0", "only validate's own child processes take it"),
            ("x", "only validate's own child processes take it")]
    if not host.windows:  # standard output is a pipe; under the emulator its handle is no number
        rows.append(("1", "no secret on standard input"))
    for channel, reason in rows:
        hidden = host.run(["validate", "--only", "library.exports", "--result-channel", channel])
        expect(hidden.returncode == 2 and hidden.stderr.decode() ==
               "ferrule-host validate: --result-channel: %s\n" % reason,
               "--result-channel %s is refused" % channel, hidden)


def test_reports_of_unwritable_text(host, options, scratch):
    """A plug-in folder whose name holds byte 0xFF, U+FFFF and U+FFFE, control characters or a
    surrogate's bytes, with a damaged library in it: the JSON lines parse and carry the name
    (bytes that are not UTF-8 as U+FFFD); the JUnit file parses, with U+FFFD for what XML 1.0
    cannot carry, in the folder's property and in the failures that name the library."""
    names = [b"bad-\xff-byte", "non-\uffff-\ufffe-char".encode(), b"ctrl-\x01-\x1b",
             b"surrogate-\xed\xa0\x80"]
    truncated = os.path.join(options.fakes, "truncated", options.library_name)
    for name in names:
        if host.windows and name != names[1]:
            continue  # the emulator's file names are UTF-16: of these, only U+FFFF survives
        folder = os.path.join(scratch.encode(), name)
        os.mkdir(folder)
        shutil.copy(truncated, os.path.join(folder, options.library_name.encode()))
        report = os.path.join(scratch, "odd.xml")
        result = subprocess.run(host.command + ["validate", "--plugin-dir", folder, "--only",
                                                "library.exports,object.interfaces", "--format",
                                                "json",
                                                "--junit", report],
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
        what = repr(name)
        expect(result.returncode == 1, what + ": the checks fail", result)
        checks, summary = json_report(result)
        shown = name.decode("utf-8", errors="replace")
        expect(summary["pluginDir"].endswith(shown), what + ": the JSON folder", result)
        expect(shown in checks["exports"]["detail"] if isinstance(checks, dict) else
               any(shown in check["detail"] for check in checks),
               what + ": a JSON failure names the folder", result)
        suite, cases = junit_cases(report)
        in_xml = "".join("\ufffd" if ord(c) in (0xFFFE, 0xFFFF) or ord(c) < 0x20 else c
                         for c in shown)
        expect(suite.find("properties/property").get("value").endswith(in_xml),
               what + ": the JUnit folder is %r" % in_xml)
        for case in cases.values():
            expect(in_xml in case.find("failure").get("message"),
                   what + ": the JUnit failure names the folder as %r" % in_xml)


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
        (["validate", "--plugin-dir", "/no/such/folder", "--only", "library.exports"], {}, 1,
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
        test_junit_of_a_crash_read_by_a_junit_reader(host, options, scratch)
        test_refusals(host, options, scratch)
        test_results_come_only_from_the_validator(host, options, scratch)
        # Not for Windows: the emulator's file names are UTF-16, its fakes do not fork or
        # forge, and signals do not reach a program under it.
        if not host.windows:
            test_reports_of_unwritable_text(host, options, scratch)
            test_forging_plugin(host, options, scratch)
            test_forks_leave_nothing_behind(host, options, scratch)
            test_stopped_by_a_signal(host, options, scratch)
    for failure in failures:
        print("FAILED:", failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
