# The shapes of the read benchmarks: one line each, a name and make_drawing's options.
# Sourced by bench/read_table.sh.
shapes=(
  "lines|--shape=drawing --texts=0 --circles=0 --arcs=0 --polylines=0"
  "short-texts|--shape=short-texts"
  "mixed|--shape=mixed"
  "shortest-texts|--shape=shortest-texts"
  "shortest-lines|--shape=shortest-lines"
  "polylines|--shape=drawing --texts=0 --circles=0 --arcs=0 --polylines=1"
  "layer-switches|--shape=drawing --per-layer=1"
  "points|--shape=points"
  "circles|--shape=drawing --texts=0 --circles=1 --arcs=0 --polylines=0"
  "host-like|--shape=drawing --texts=0.3"
)
