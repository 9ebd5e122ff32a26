"""The calculator's own design and verification chains, taken from psr-calc
as fields in, fields out (no sign-off word): the model of the sign-off rules
needs the texts those chains write, not a second copy of them.

psr-calc comes from PSR_CALC, else build/bin/psr-calc beside the sources."""
import json
import os
import pathlib
import subprocess

ROOT = pathlib.Path(__file__).resolve().parents[2]
CALC = os.environ.get("PSR_CALC", str(ROOT / "build" / "bin" / "psr-calc"))


def run(lines):
    """psr-calc's field texts for each list of words, in one process, each
    with "stopped": true when a chain stopped."""
    if not lines:
        return []
    answer = subprocess.run([CALC, "--decimal-separator=.", "--explain", "--jsonl"], capture_output=True, text=True,
                            check=True, timeout=600, input="".join(json.dumps(words) + "\n" for words in lines))
    out = []
    for line in answer.stdout.splitlines():
        texts = json.loads(line)
        texts["stopped"] = bool(texts.pop("stopped", None))
        out.append(texts)
    return out


def words(texts):
    return [f"{name}={value}" for name, value in texts.items()]


def numbers(texts):
    """The field texts as floats, None for a text that is not a number."""
    out = {}
    for name, value in texts.items():
        if not isinstance(value, str):
            continue
        try:
            out[name] = float(value)
        except ValueError:
            out[name] = None
    return out


def run_signoff(words):
    """psr-calc's whole JSON answer to one list of words, sign-off words included."""
    answer = subprocess.run([CALC, "--decimal-separator=.", "--jsonl"], capture_output=True, text=True, check=True,
                            timeout=600, input=json.dumps(words) + "\n")
    return json.loads(answer.stdout)
