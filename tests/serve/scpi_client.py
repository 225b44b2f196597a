#!/usr/bin/python3
"""A SCPI client of the gateway, as a lab's script would be: PyVISA-py over a raw socket.

scpi_client.py PORT MODE [ARGS...]
  query CMD...         one connection; each command queried in turn; prints each reply on its own line
  clients N ROUNDS     N connections at once, client i on slot i (1..N): each round sets its slot to a
                       state of its own and reads it back; prints "i<TAB>command<TAB>reply" per query
  leave CMD            writes CMD and closes the connection without reading its reply
  long BYTES [CMD]     sends one line of BYTES bytes (CMD padded with spaces, else "A"s); prints
                       "closed" when the gateway closes the connection, else the reply it got
Exit status 0 unless PyVISA itself failed; the test judges the printed lines.
"""
import sys
import threading

import pyvisa


def open_gateway(rm, port):
    return rm.open_resource(f"TCPIP::127.0.0.1::{port}::SOCKET", read_termination="\n",
                            write_termination="\n", timeout=20000)


def query(rm, port, commands):
    inst = open_gateway(rm, port)
    for command in commands:
        print(inst.query(command), flush=True)
    inst.close()


def clients(rm, port, count, rounds):
    results = [[] for _ in range(count)]
    failures = []
    instruments = [open_gateway(rm, port) for _ in range(count)]
    start = threading.Barrier(count)

    def run(i):
        inst = instruments[i]
        slot = i + 1
        try:
            start.wait()
            for r in range(rounds):
                state = (i + r) % 4 + 1
                set_command = f":SP4T:{slot}:STATE:{state}"
                results[i].append((set_command, inst.query(set_command)))
                get_command = f":SP4T:{slot}:STATE?"
                results[i].append((get_command + f" (set {state})", inst.query(get_command)))
        except Exception as error:  # reported, judged by the test
            failures.append(f"{i + 1}\t{error}")

    threads = [threading.Thread(target=run, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for inst in instruments:
        inst.close()
    for i, lines in enumerate(results):
        for command, reply in lines:
            print(f"{i + 1}\t{command}\t{reply}")
    for failure in failures:
        print("failed\t" + failure)


def leave(rm, port, command):
    inst = open_gateway(rm, port)
    inst.write(command)
    inst.close()
    print("left", flush=True)


def long_line(rm, port, size, command):
    inst = open_gateway(rm, port)
    try:
        inst.write(command.ljust(size) if command else "A" * size)
        print(inst.read())
    except (pyvisa.errors.VisaIOError, OSError, ConnectionError):
        print("closed")
    finally:
        try:
            inst.close()
        except Exception:
            pass


def main():
    port = int(sys.argv[1])
    mode = sys.argv[2]
    args = sys.argv[3:]
    rm = pyvisa.ResourceManager("@py")
    if mode == "query":
        query(rm, port, args)
    elif mode == "clients":
        clients(rm, port, int(args[0]), int(args[1]))
    elif mode == "leave":
        leave(rm, port, args[0])
    elif mode == "long":
        long_line(rm, port, int(args[0]), args[1] if len(args) > 1 else "")
    else:
        sys.exit("unknown mode " + mode)


if __name__ == "__main__":
    main()
