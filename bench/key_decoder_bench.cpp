// Throughput of the key decoder on typed text, escape sequences and a large paste.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/keys/key_decoder.h"

namespace {

// Each iteration builds its own decoder, so no state carries over, and its construction is timed
// too. Keys are drained only after the whole input is fed.
void decode(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    platform::KeyDecoder decoder;
    decoder.feed(bytes);
    decoder.idle(platform::KeyDecoder::ESCAPE_TIMEOUT_MS);
    while (decoder.has_key()) {
      benchmark::DoNotOptimize(decoder.pop_key());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

std::string repeated(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) {
    out += unit;
  }
  return out;
}

void BM_TypedText(benchmark::State& state) {
  // Mixes ASCII with two- and three-byte UTF-8 characters: 17 bytes a unit, 17,000 in all.
  decode(state, repeated("hello w\xc3\xb6rld \xe4\xb8\xad\r", 1000));
}
void BM_EscapeSequences(benchmark::State& state) {
  // The literal is split before the a, since \x1ba would read as one hex escape.
  decode(state, repeated("\x1b[1;5D\x1bOP\x1b[21;3~\x1b"
                         "a\x1b[105;5u\x1b[27;5;13~",
                         1000));
}
void BM_Paste(benchmark::State& state) {
  // One bracketed paste: 170,000 bytes of text between two 6-byte markers.
  decode(state, "\x1b[200~" + repeated("some pasted text\n", 10000) + "\x1b[201~");
}

BENCHMARK(BM_TypedText);
BENCHMARK(BM_EscapeSequences);
BENCHMARK(BM_Paste);

}  // namespace

BENCHMARK_MAIN();
