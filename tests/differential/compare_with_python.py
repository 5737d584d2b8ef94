"""Runs one program with `tavlo-script run` and with python3 and compares what
each prints, byte for byte. Usage: compare_with_python.py TAVLO_SCRIPT PROGRAM"""

import subprocess
import sys


def run(command):
    done = subprocess.run(command, capture_output=True, timeout=120)
    return done.returncode, done.stdout, done.stderr


def main():
    tool, program = sys.argv[1], sys.argv[2]
    tavlo = run([tool, "run", program])
    python = run([sys.executable, program])
    if python[0] != 0:
        print(f"python3 failed on {program}:\n{python[2].decode(errors='replace')}")
        return 1
    if tavlo[0] != 0 or tavlo[1] != python[1]:
        print(f"tavlo-script exited {tavlo[0]}")
        print("--- python3 printed\n" + python[1].decode(errors="replace"))
        print("--- tavlo-script printed\n" + tavlo[1].decode(errors="replace"))
        print("--- tavlo-script errors\n" + tavlo[2].decode(errors="replace"))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
