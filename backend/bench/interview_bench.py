#!/usr/bin/env python3
"""Prepares the interview benchmark against a running back end.

  interview_bench.py slots BASE FILE [USERS] [SLOTS]  makes USERS accounts (default 10) and writes one line per
                                                      connection: token year task question node
  interview_bench.py populate BASE COUNT               adds COUNT accounts, each with its year and a started task
"""
import base64
import concurrent.futures
import http.client
import json
import sys
import urllib.parse

CLIENT_ID = "vxwfpvqxs-gsrszsk-dumkoj"
# Tasks whose questions the load script can answer; each connection drives one task of one year.
TASKS = ["expenses", "insurance", "household", "commute", "work", "donations", "homeoffice"]


class Client:
    def __init__(self, base):
        url = urllib.parse.urlparse(base)
        self.conn = http.client.HTTPConnection(url.hostname, url.port, timeout=30)
        self.token = None
        self.refresh_token = None

    def call(self, method, path, body=None):
        headers = {"Content-Type": "application/json"}
        if self.token:
            headers["Authorization"] = "Bearer " + self.token
        self.conn.request(method, "/" + path, body=json.dumps(body) if body is not None else None, headers=headers)
        reply = self.conn.getresponse()
        data = reply.read()
        if reply.status != 200:
            raise RuntimeError(f"{method} {path}: {reply.status} {data[:200]!r}")
        return json.loads(data)

    def new_account(self):
        self.token = None
        created = self.call("POST", "user", {"oauth": {"clientId": CLIENT_ID, "scope": "offline owner"}})
        self.token = created["credentials"]["access_token"]
        self.refresh_token = created["credentials"]["refresh_token"]
        return self.call("GET", "v2/years")["years"][0]["id"]

    def refresh(self):
        """The refresh grant with the session's refresh token; keeps the pair it answers."""
        form = urllib.parse.urlencode({"grant_type": "refresh_token", "refresh_token": self.refresh_token,
                                       "scope": "offline owner"})
        self.conn.request("POST", "/token", body=form, headers={
            "Content-Type": "application/x-www-form-urlencoded",
            "Authorization": "Basic " + base64.b64encode(f"{CLIENT_ID}:".encode()).decode()})
        reply = self.conn.getresponse()
        data = json.loads(reply.read())
        if reply.status != 200:
            raise RuntimeError(f"POST token: {reply.status} {data!r}")
        self.token, self.refresh_token = data["access_token"], data["refresh_token"]

    def open_question(self, year, task):
        messages = self.call("GET", f"v2/years/{year}/tasks/{task}/messages")["messages"]
        last = messages[-1]
        return last["id"], last["nodeId"]


def slots(base, path, users=10, count=64):
    client = Client(base)
    lines = []
    accounts = []
    for _ in range(users):
        year = client.new_account()
        accounts.append((client.token, year))
    for task in TASKS:
        for token, year in accounts:
            if len(lines) == count:
                break
            client.token = token
            question, node = client.open_question(year, task)
            lines.append(f"{token} {year} {task} {question} {node}")
    if len(lines) < count:
        raise SystemExit(f"only {len(lines)} slots for {count} connections")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def populate(base, count, workers=8):
    def make(n):
        client = Client(base)
        for _ in range(n):
            year = client.new_account()
            client.open_question(year, "intro")
    share = [count // workers + (1 if i < count % workers else 0) for i in range(workers)]
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for f in [pool.submit(make, n) for n in share]:
            f.result()


if __name__ == "__main__":
    command, base = sys.argv[1], sys.argv[2]
    if command == "slots":
        slots(base, sys.argv[3], *(int(a) for a in sys.argv[4:6]))
    elif command == "populate":
        populate(base, int(sys.argv[3]))
    else:
        raise SystemExit(__doc__)
