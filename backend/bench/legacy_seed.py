#!/usr/bin/env python3
"""Makes a legacy bot chat of the benchmark N messages long, straight in the server's SQLite file.

  legacy_seed.py DATABASE BOT_ID N

The chat must have been started over HTTP (its first page loaded). Adds shown bot messages after the
ones it has until it holds N, and prints the id of the message in its middle.
"""
import sqlite3
import sys
import time
import uuid


def main():
    path, bot, total = sys.argv[1], sys.argv[2], int(sys.argv[3])
    db = sqlite3.connect(path, timeout=30)
    with db:
        (next_seq,) = db.execute("SELECT next_seq FROM interview_tasks WHERE year_id = ?", (bot,)).fetchone()
        (shown,) = db.execute("SELECT COUNT(*) FROM interview_messages WHERE year_id = ? AND state = 0",
                              (bot,)).fetchone()
        now = int(time.time() * 1000)
        rows = [(bot, "chat", seq, f"{seq}-{uuid.uuid4()}", "bot", "intro.welcome", 0, "", "{}", now, 0, 0)
                for seq in range(next_seq, next_seq + total - shown)]
        db.executemany("INSERT INTO interview_messages (year_id, task_id, seq, id, role, node_id, part, body, facts,"
                       " created_ms, state, in_edit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)
        db.execute("UPDATE interview_tasks SET next_seq = ? WHERE year_id = ?", (next_seq + len(rows), bot))
    ids = [r[0] for r in db.execute("SELECT id FROM interview_messages WHERE year_id = ? AND state = 0 ORDER BY seq",
                                    (bot,))]
    assert len(ids) == total, (len(ids), total)
    print(ids[total // 2])


if __name__ == "__main__":
    main()
