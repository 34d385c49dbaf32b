#!/usr/bin/env python3
"""Instructions of a review (validate plus the preview PDF) against a version-2 reply, under callgrind.

  review_replay.py [--build DIR] [--years N]

Answers the newest year of N new accounts until it is ready (the browser tests' known case in
e2e/harness/readyYear.mjs), validates each year (each keeps a new snapshot, the costlier case), fetches
the first PDF to warm the process up (fonts) and the others with the server's counters zeroed, then
replays the reply benchmark's tasks for one more user (interview_replay.py).
Target: validate plus PDF at most 50 x a reply.
"""
import argparse
import os
import subprocess
import tempfile

from interview_bench import Client
from interview_replay import Server, replay

HERE = os.path.dirname(os.path.abspath(__file__))
READY_YEAR = os.path.join(HERE, "..", "..", "e2e", "harness", "readyYear.mjs")
TARGET = 50


def ready_year(base, token, email):
    script = ("const { answerYearToReady } = await import(process.argv[1]);"
              "const [apiUrl, accessToken, email] = process.argv.slice(2);"
              "console.log(await answerYearToReady({ apiUrl, accessToken, email, taxYear: 2025 }));")
    # A file URL, so that the import does not depend on the working folder.
    url = "file://" + os.path.realpath(READY_YEAR)
    done = subprocess.run(["node", "--input-type=module", "-e", script, url, base, token, email],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"the year could not be answered to ready: {done.stderr.strip()}")
    return done.stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("BUILD_DIR", "build"))
    parser.add_argument("--years", type=int, default=3)
    args = parser.parse_args()
    if args.years < 2:
        parser.error("--years must be at least 2 (the first PDF only warms the process up)")
    binary = os.path.join(HERE, "..", "..", args.build, "backend", "quorvanta-backend")
    with tempfile.TemporaryDirectory(prefix="qv-review-replay.") as work:
        server = Server(binary, work)
        try:
            clients = []
            for n in range(args.years):
                client = Client(server.base)
                client.new_account()
                clients.append((client, ready_year(server.base, client.token, f"review-{n}@example.test")))
            server.control("-z")
            addresses = [(client, client.call("POST", f"v2/years/{year}/submissions/validate")["pdfDownloadUrl"])
                         for client, year in clients]
            validate = server.instructions_since_zero("validate") / len(clients)
            # The first PDF of a process also loads the fonts; the figure is that of the later ones.
            client, address = addresses[0]
            client.call("GET", address)
            server.control("-z")
            for client, address in addresses[1:]:
                client.call("GET", address)
            pdf = server.instructions_since_zero("pdf") / (len(addresses) - 1)
            reply = replay(server, 1, 1)["reply"]
        finally:
            server.stop()
    print(f"validate {len(clients):5} years     {validate / 1000:8.0f} k instructions each")
    print(f"pdf      {len(clients) - 1:5} years     {pdf / 1000:8.0f} k instructions each (after the first)")
    print(f"(validate + PDF) / reply: {(validate + pdf) / reply:.1f} (target <= {TARGET})")


if __name__ == "__main__":
    main()
