# The seeded word lines that psr-calc's comparisons feed it, one JSON array
# of words a line (the input of --jsonl). Sourced by scripts/checks/20-aarch64.sh
# and scripts/compare-calc.sh, so that both compare on the same lines.
# awk's generator with a fixed seed: the same lines on every machine.

# number_text_lines COUNT: for each of COUNT rounds, a number text read into
# Vor with Vo=1, Vf=0 (so that n is the value written back), then a design
# and its verification on random inputs near the defaults.
number_text_lines() {
  awk -v lines="$1" 'BEGIN {
    srand(20240515)
    for (i = 0; i < lines; i++) {
      # A number text: sign, 1 to 20 digits with a point somewhere, an
      # exponent over the whole double range and beyond.
      digits = ""
      n = 1 + int(rand() * 20)
      for (k = 0; k < n; k++) digits = digits int(rand() * 10)
      p = int(rand() * (n + 1))
      text = (rand() < 0.2 ? "-" : "") substr(digits, 1, p) "." substr(digits, p + 1)
      if (rand() < 0.8) text = text "E" int(rand() * 680 - 340)
      printf "[\"Vor=%s\",\"Vo=1\",\"Vf=0\",\"design\"]\n", text
      # A design and its verification on inputs near the defaults.
      printf "[\"Vo=%.6g\",\"Io=%.6g\",\"efficiency=%.4g\",\"f=%.5g\",\"Vor=%.5g\",\"Bm=%.5g\",\"Ae=%.4g\",\"zNp=%d\",\"zNs=%d\",\"zNf=%d\",\"zLp=%.4g\",\"zRs=%.3g\",\"design\",\"verify\"]\n",
        1 + rand() * 47, 0.1 + rand() * 5, 60 + rand() * 35, 20 + rand() * 110, 40 + rand() * 90,
        1000 + rand() * 3000, 5 + rand() * 200, 20 + rand() * 200, 2 + rand() * 30, 5 + rand() * 40,
        0.1 + rand() * 4, 0.2 + rand() * 3
    }
  }'
}

# signoff_lines COUNT: the sign-off on COUNT random designs near the
# defaults, each with its own seed and parameters: the figures go through
# sqrt, long sums and sorting.
signoff_lines() {
  awk -v lines="$1" 'BEGIN {
    srand(20261215)
    for (i = 0; i < lines; i++)
      printf "[\"Vo=%.4g\",\"Io=%.4g\",\"Vor=%.4g\",\"Bm=%.4g\",\"ACVmin=%.4g\",\"mc_samples=%d\",\"mc_seed=%d\",\"lp_tol_pct=%.3g\",\"series=%d\",\"rs_series=%d\",\"t_delay_ns=%.4g\",\"design\",\"snap\",\"check\",\"tolerance\"]\n",
        3 + rand() * 20, 0.3 + rand() * 3, 50 + rand() * 60, 2000 + rand() * 1400, 85 + rand() * 100,
        500 + int(rand() * 3000), int(rand() * 1e9), 3 + rand() * 20,
        (i % 2 ? 96 : 48), (i % 3 ? 24 : 192), 50 + rand() * 300
  }'
}
