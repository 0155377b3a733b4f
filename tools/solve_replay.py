#!/usr/bin/env python3
"""Finds a replay that finishes a level, starting from a draft, by playing it in the game.

The game is deterministic, so a replay either finishes its level or fails at one moment: a
death, or the hero standing still. This tool plays the replay headless, finds where it first
fails, tries small edits just before that moment (a jump, a longer jump, a double jump, a
strike, a pause before going on, dropping a press that came too early), keeps the edit that
gets furthest, and goes on until the level is finished. The result is written back over the
replay file (or to --out).

    tools/solve_replay.py --vonk build/src/game/vonk 3            # tunes assets/levels/level03.replay
    tools/solve_replay.py --vonk build/src/game/vonk 3 --check    # only says whether it finishes
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = "wait scene Game Play"
STUCK_SECONDS = 8.0  # no progress for this long counts as a failure (a ride may go back first)
SAMPLE = 0.05        # seconds between hero positions


class Replay:
    def __init__(self, comments, events):
        self.comments = comments  # lines before the wait
        self.events = sorted(events)  # (seconds, verb, action)

    @staticmethod
    def load(path):
        comments, events, seen_wait = [], [], False
        for raw in open(path):
            line = raw.split("#", 1)[0].strip()
            if not seen_wait:
                if line == HEADER:
                    seen_wait = True
                else:
                    comments.append(raw.rstrip("\n"))
                continue
            if not line:
                continue
            t, verb, action = line.split()
            events.append((round(float(t), 2), verb, action))
        return Replay(comments, events)

    def text(self):
        lines = [c for c in self.comments if c.startswith("#")]
        lines.append(HEADER)
        lines += ["%.2f %s %s" % e for e in self.events]
        return "\n".join(lines) + "\n"

    def edited(self, add=(), drop=(), shift_from=None, shift=0.0):
        events = [e for e in self.events if e not in drop]
        if shift_from is not None:
            events = [(round(t + shift, 2) if t >= shift_from else t, v, a) for t, v, a in events]
        return Replay(self.comments, events + [(round(t, 2), v, a) for t, v, a in add])


class Outcome:
    def __init__(self, finished, fail_time, best_x):
        self.finished, self.fail_time, self.best_x = finished, fail_time, best_x

    def key(self):
        return (self.finished, self.fail_time, self.best_x)


def play(vonk, level, replay, seconds):
    """Plays until the level is finished or first fails; never plays past a failure."""
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "r.replay")
        with open(path, "w") as f:
            f.write(replay.text())
        args = [vonk, "--headless", "--level", str(level), "--replay", path, "--seconds", str(seconds),
                "--trace", "--trace-hero", str(SAMPLE), "--now", "2026-12-23T10:00:00", "--seed", "7",
                "--data-dir", os.path.join(scratch, "data")]
        proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        t, best_x, best_at = 0.0, -1e9, 0.0
        outcome = None
        for line in proc.stdout:
            if line.startswith("hero "):
                _, ts, xs, _ = line.split()
                t, x = float(ts), float(xs)
                if x > best_x + 0.05:
                    best_x, best_at = x, t
                elif t - best_at > STUCK_SECONDS:
                    outcome = Outcome(False, best_at, best_x)
            elif line.startswith("level-event LevelComplete"):
                outcome = Outcome(True, t, best_x)
            elif line.startswith("level-event PlayerDeath") or line.startswith("level-event GameOver"):
                outcome = Outcome(False, t, best_x)
            if outcome:
                break
        proc.kill()
        proc.wait()
        return outcome or Outcome(False, t, best_x)


def candidates(replay, fail):
    """Small edits of the replay just before the moment it failed."""
    steps = [round(fail - 0.05 * k, 2) for k in range(1, 31) if fail - 0.05 * k > 0]
    for t in steps:
        for hold in (0.12, 0.35):
            yield replay.edited(add=[(t, "press", "jump"), (t + hold, "release", "jump")])
        yield replay.edited(add=[(t, "press", "jump"), (t + 0.3, "release", "jump"),
                                 (t + 0.45, "press", "jump"), (t + 0.8, "release", "jump")])
        yield replay.edited(add=[(t, "press", "attack"), (t + 0.1, "release", "attack")])
    for t in [round(fail - 0.1 * k, 2) for k in range(1, 61) if fail - 0.1 * k > 0]:
        # Going on sooner: off a ride at the right moment.
        yield replay.edited(add=[(t, "press", "right")])
        yield replay.edited(add=[(t, "press", "right"), (t + 0.05, "press", "jump"), (t + 0.4, "release", "jump")])
    for t in steps[::2]:
        for wait in (0.5, 1.0, 1.5, 2.5, 3.5, 5.0, 7.0):
            moved = replay.edited(shift_from=t, shift=wait)
            yield moved.edited(add=[(t, "release", "right"), (t + wait, "press", "right")])
    recent = [e for e in replay.events if fail - 1.5 <= e[0] <= fail and e[1] == "press" and e[2] != "right"]
    for e in recent:
        release = [r for r in replay.events if r[0] > e[0] and r[1] == "release" and r[2] == e[2]][:1]
        yield replay.edited(drop=[e] + release)


def solve(vonk, level, replay, seconds, workers, rounds):
    current = play(vonk, level, replay, seconds)
    print("level %d: start fails at %.2f s, x %.1f" % (level, current.fail_time, current.best_x), flush=True)
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for _ in range(rounds):
            if current.finished:
                return replay, current
            tries = list(candidates(replay, current.fail_time))
            results = list(pool.map(lambda r: (play(vonk, level, r, seconds), r), tries))
            best, best_replay = max(results, key=lambda item: (item[0].key(), -len(item[1].events)))
            if best.key() <= current.key():
                print("level %d: stuck at %.2f s, x %.1f" % (level, current.fail_time, current.best_x))
                return replay, current
            replay, current = best_replay, best
            print("level %d: now fails at %.2f s, x %.1f%s" %
                  (level, current.fail_time, current.best_x, " (finished)" if current.finished else ""),
                  flush=True)
    return replay, current


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("level", type=int)
    parser.add_argument("--vonk", default=os.path.join(ROOT, "build", "src", "game", "vonk"))
    parser.add_argument("--replay", help="the draft (default assets/levels/levelNN.replay)")
    parser.add_argument("--out", help="where the result goes (default: over the draft)")
    parser.add_argument("--seconds", type=float, default=300)
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--rounds", type=int, default=60)
    parser.add_argument("--check", action="store_true", help="only play it and say whether it finishes")
    args = parser.parse_args()
    path = args.replay or os.path.join(ROOT, "assets", "levels", "level%02d.replay" % args.level)
    replay = Replay.load(path)
    if args.check:
        outcome = play(args.vonk, args.level, replay, args.seconds)
        print("level %d: %s" % (args.level, "finishes" if outcome.finished else
                                "fails at %.2f s, x %.1f" % (outcome.fail_time, outcome.best_x)))
        return 0 if outcome.finished else 1
    replay, outcome = solve(args.vonk, args.level, replay, args.seconds, args.workers, args.rounds)
    if not outcome.finished:
        # What got furthest, to look at in the game: vonk --level N --replay <this>.
        with open((args.out or path) + ".partial", "w") as f:
            f.write(replay.text())
        return 1
    with open(args.out or path, "w") as f:
        f.write(replay.text())
    return 0


if __name__ == "__main__":
    sys.exit(main())
