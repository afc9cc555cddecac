#!/usr/bin/env python3
"""A stand-in speech service on a Unix socket, for what --speech sends.

  speech_standin.py SOCKET silent        accepts and never answers
  speech_standin.py SOCKET log LOGFILE   answers as the service does and
                                         writes each command a line, a text
                                         spoken as "SPEAK <text>"
  speech_standin.py SOCKET dies LOGFILE N
                                         as log, but after the Nth text it
                                         closes every connection and exits
  speech_standin.py SOCKET empty LOGFILE N
  speech_standin.py SOCKET garbage LOGFILE N
                                         as log, but from the Nth text on
                                         every answer is an empty line, or a
                                         line that is no answer at all
  speech_standin.py SOCKET slow LOGFILE MS
                                         as log, each answer MS ms late
"""
import os
import socket
import sys
import threading
import time

path, mode = sys.argv[1], sys.argv[2]
log_path = sys.argv[3] if len(sys.argv) > 3 else None
texts_before_dying = int(sys.argv[4]) if mode == "dies" else None
texts_before_nonsense = int(sys.argv[4]) if mode in ("empty", "garbage") else None
answer_delay = int(sys.argv[4]) / 1000 if mode == "slow" else 0
NONSENSE = {"empty": b"\r\n", "garbage": b"this is no answer at all\r\n"}
connections = []
log_lock = threading.Lock()
message_id = [0]


def record(connection_number, line):
    with log_lock, open(log_path, "a", encoding="utf-8") as log:
        log.write(f"{connection_number} {line}\n")


def answer(command):
    word = command.split(" ", 1)[0].upper()
    if word == "SET":
        return "208 OK SET\r\n"
    if word == "CANCEL":
        return "210 OK CANCELED\r\n"
    if word == "HISTORY":
        return "240-1\r\n240 OK CLIENT ID SENT\r\n"
    if word == "QUIT":
        return "231 HAPPY HACKING\r\n"
    return "210 OK\r\n"


def reply(conn, text):
    if texts_before_nonsense is not None and message_id[0] >= texts_before_nonsense:
        record(0, "NONSENSE")
        conn.sendall(NONSENSE[mode])
        return
    if answer_delay:
        time.sleep(answer_delay)
    conn.sendall(text.encode() if isinstance(text, str) else text)


def serve(conn, number):
    buffer = b""
    speaking = None
    while True:
        data = conn.recv(4096)
        if not data:
            return
        if mode == "silent":
            continue
        buffer += data
        while b"\r\n" in buffer:
            raw, buffer = buffer.split(b"\r\n", 1)
            line = raw.decode("utf-8", "replace")
            if speaking is not None:
                if line == ".":
                    record(number, "SPEAK " + " ".join(speaking))
                    speaking = None
                    message_id[0] += 1
                    if texts_before_dying is not None and message_id[0] >= texts_before_dying:
                        record(number, "DIES")
                        for other in connections:
                            other.close()
                        os._exit(0)
                    reply(conn, f"225-{message_id[0]}\r\n225 OK MESSAGE QUEUED\r\n")
                else:
                    speaking.append(line[1:] if line.startswith("..") else line)
            elif line.upper() == "SPEAK":
                speaking = []
                reply(conn, "230 OK RECEIVING DATA\r\n")
            else:
                record(number, line)
                reply(conn, answer(line))


if os.path.exists(path):
    os.unlink(path)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(8)
count = 0
while True:
    client, _ = server.accept()
    connections.append(client)
    count += 1
    threading.Thread(target=serve, args=(client, count), daemon=True).start()
