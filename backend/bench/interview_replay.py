#!/usr/bin/env python3
"""Instructions per interview request kind and per refresh grant, from a fixed replay under callgrind.

  interview_replay.py [--build DIR] [--users N] [--rounds N] [--accounts N]

Starts the back end on SQLite under valgrind's callgrind, makes USERS accounts, starts each of the
benchmark's tasks in each of their years, then ROUNDS times: answers every task to its end, restarts
every task and loads it again (the mix of the reply benchmark's connections), and refreshes each
user's session. Prints the instructions the server ran per request of each kind. With --accounts, the database holds that many more accounts, each
with a started task, made beforehand without callgrind. Unlike throughput, the counts do not depend on the load of the
machine, so two builds can be compared on a busy one.
"""
import argparse
import glob
import os
import socket
import subprocess
import tempfile
import time
import urllib.request

from interview_bench import TASKS, Client, populate

# One valid answer per question node of the benchmark's tasks (the wrk script's answers, as JSON).
ANSWERS = {
    "expenses": {"start": ["computer", "furniture", "books", "clothing", "phone", "training", "union", "application"],
                 "computer": 100, "furniture": 100, "books": 100, "clothing": 100, "phone": 100, "training": 100,
                 "union": 100, "application": 100, "accountFee": True},
    "insurance": {"private": True, "privateAmount": 1000, "other": True, "otherForm": {"liability": 50},
                  "basePension": True, "basePensionAmount": 500, "riester": False},
    "household": {"start": True, "kinds": ["minijob", "services", "craftsmen"], "minijob": 100, "services": 100,
                  "craftsmen": 100},
    "commute": {"start": True, "zip": "10115", "distance": 10, "days": 100, "means": "car"},
    "work": {"occupation": "Entwicklerin", "employers": 1, "payslip1": {"line3": 40000, "line4": 5000},
             "period1": {"from": "01.01.", "to": "31.12."}},
    "donations": {"start": True, "amount": 50},
    "homeoffice": {"start": True, "days": 10, "noOtherWorkplace": False},
}


class Server:
    """The back end on the work folder's database, under callgrind when `profiled`."""

    def __init__(self, binary, work, profiled=True):
        self.out = os.path.join(work, "callgrind.out")
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        self.base = f"http://127.0.0.1:{port}"
        self.log = open(os.path.join(work, "server.log"), "a")
        valgrind = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={self.out}"] if profiled else []
        self.process = subprocess.Popen(
            [*valgrind, binary, "--listen", f"127.0.0.1:{port}", "--database", f"sqlite:{work}/replay.sqlite",
             "--outbox", f"{work}/outbox", "--log-level", "warn", "--threads", "2"],
            stdout=self.log, stderr=subprocess.STDOUT)
        for _ in range(600):
            try:
                urllib.request.urlopen(self.base + "/health", timeout=1)
                return
            except OSError:
                time.sleep(0.2)
        raise SystemExit("the back end did not start (see server.log)")

    def control(self, *args):
        subprocess.run(["callgrind_control", *args, str(self.process.pid)], check=True, capture_output=True)

    def instructions_since_zero(self, name):
        before = set(glob.glob(self.out + ".*"))
        self.control("-d", name)
        total = 0
        for path in set(glob.glob(self.out + ".*")) - before:
            with open(path) as f:
                for line in f:
                    if line.startswith(("summary:", "totals:")):
                        total = max(total, int(line.split()[1]))
        return total

    def stop(self):
        self.process.terminate()
        self.process.wait()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("BUILD_DIR", "build"))
    parser.add_argument("--users", type=int, default=3)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--accounts", type=int, default=0)
    args = parser.parse_args()
    binary = os.path.join(here, "..", "..", args.build, "backend", "quorvanta-backend")
    with tempfile.TemporaryDirectory(prefix="qv-replay.") as work:
        if args.accounts:
            server = Server(binary, work, profiled=False)
            populate(server.base, args.accounts)
            server.stop()
        server = Server(binary, work)
        try:
            replay(server, args.users, args.rounds)
        finally:
            server.stop()


def replay(server, users, rounds):
    client = Client(server.base)
    slots = []
    sessions = []
    for _ in range(users):
        year = client.new_account()
        slots += [(client.token, year, task) for task in TASKS]
        sessions.append(client.refresh_token)

    def load(slot):
        client.token, year, task = slot
        return client.open_question(year, task)

    open_questions = {slot: load(slot) for slot in slots}
    counts = {"reply": 0, "restart": 0, "load": 0, "refresh": 0}
    instructions = dict.fromkeys(counts, 0)

    def phase(kind, run):
        server.control("-z")
        for slot in slots:
            counts[kind] += run(slot)
        instructions[kind] += server.instructions_since_zero(kind)

    def answer_to_the_end(slot):
        client.token, year, task = slot
        question, node = open_questions[slot]
        replies = 0
        while True:
            messages = client.call("POST", f"v2/years/{year}/tasks/{task}/messages/{question}/reply",
                                   {"message": {"response": {"value": ANSWERS[task][node]}}})["messages"]
            replies += 1
            if any(m.get("message", {}).get("type") == "finalTask" for m in messages):
                return replies
            question, node = messages[-1]["id"], messages[-1]["nodeId"]

    def restart(slot):
        client.token, year, task = slot
        client.call("DELETE", f"v2/years/{year}/tasks/{task}")
        return 1

    def load_again(slot):
        open_questions[slot] = load(slot)
        return 1

    def refresh(session):
        client.refresh_token = sessions[session]
        client.refresh()
        sessions[session] = client.refresh_token
        return 1

    for _ in range(rounds):
        phase("reply", answer_to_the_end)
        phase("restart", restart)
        phase("load", load_again)
        server.control("-z")
        for session in range(len(sessions)):
            counts["refresh"] += refresh(session)
        instructions["refresh"] += server.instructions_since_zero("refresh")
    per_request = {kind: instructions[kind] / n for kind, n in counts.items()}
    for kind, n in counts.items():
        print(f"{kind:8} {n:5} requests  {per_request[kind] / 1000:8.0f} k instructions each")
    return per_request


if __name__ == "__main__":
    main()
