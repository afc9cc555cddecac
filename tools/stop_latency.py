#!/usr/bin/env python3
"""Prints how long the game in a window takes to end after SIGTERM while its
tones play: a key script that has the refused-card tune sound over and over,
the signal at a random moment of it, the time until the process is gone.

  tools/stop_latency.py [game binary] [tries]

Runs on a private X server (Xvfb) and, when pulseaudio is installed, a
private sound server with a null sink; otherwise through SDL's disk audio
driver. Not a test: it prints figures to compare builds by."""

import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/release/skelvandrium"
    tries = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    work = tempfile.mkdtemp(prefix="skel-stop-")
    env = dict(os.environ, HOME=work, DISPLAY=":" + str(90 + os.getpid() % 100))
    servers = [subprocess.Popen(["Xvfb", env["DISPLAY"], "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], stderr=subprocess.DEVNULL)]
    if shutil.which("pulseaudio"):
        socket = os.path.join(work, "pulse")
        env.update(PULSE_RUNTIME_PATH=work, PULSE_SERVER="unix:" + socket)
        servers.append(subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
             "-L", "module-null-sink",
             "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        sound = "a pulseaudio server"
    else:
        env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null")
        sound = "SDL's disk driver"
    time.sleep(1.5)
    keys = os.path.join(work, "keys")
    with open(keys, "w") as out:
        out.write("2" + " Enter" * 2000)
    took = []
    try:
        for _ in range(tries):
            run = subprocess.Popen([game, "--window", "--time", "12:00:00", "--keys-file", keys],
                                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.5 + random.random())
            start = time.monotonic()
            run.send_signal(signal.SIGTERM)
            try:
                run.wait(5)
                took.append((time.monotonic() - start) * 1000)
            except subprocess.TimeoutExpired:
                run.kill()
                took.append(float("inf"))
    finally:
        for server in servers:
            server.terminate()
        shutil.rmtree(work, ignore_errors=True)
    took.sort()
    print("SIGTERM during tones, %s, %d tries: median %.0f ms, range %.0f-%.0f ms"
          % (sound, len(took), took[len(took) // 2], took[0], took[-1]))


if __name__ == "__main__":
    main()
