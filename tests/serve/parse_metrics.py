#!/usr/bin/python3
"""Reads a Prometheus text exposition on stdin with the Prometheus client's own parser and
writes what it read as JSON: one object per family with its name, type, help and samples.
A family the parser could not type (a sample outside every TYPE line) fails the run."""
import json
import math
import sys

from prometheus_client.parser import text_string_to_metric_families


def main():
    text = sys.stdin.buffer.read().decode("utf-8")
    families = []
    for family in text_string_to_metric_families(text):
        if family.type == "untyped":
            print("untyped family: %s" % family.name, file=sys.stderr)
            return 1
        samples = []
        for sample in family.samples:
            value = sample.value
            samples.append({
                "name": sample.name,
                "labels": sample.labels,
                "value": "+Inf" if math.isinf(value) else value,
            })
        families.append({
            "name": family.name,
            "type": family.type,
            "help": family.documentation,
            "samples": samples,
        })
    json.dump(families, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
