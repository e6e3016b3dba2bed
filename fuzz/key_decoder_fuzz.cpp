// Fuzz target for the terminal key decoder.
//
// Mode 0: any byte stream. Fed in random chunks it must give exactly the keys it gives when fed at
// once, leave nothing held after the Esc timeout, and give at most one key per byte.
// Mode 1: a stream of complete control sequences (CSI or SS3, with random parameters, intermediates
// and final bytes, sometimes with an Alt prefix), each followed by a marker key. Each sequence gives
// at most one key, and none that is a typed character, except where the form encodes one (kitty
// "u", "CSI 27 ; mod ; code ~", and the keypad's SS3 finals): no stray characters from inside a
// sequence, and every marker comes through.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keys/key_decoder.h"

namespace {

using platform::KeyCode;
using platform::KeyDecoder;

std::vector<KeyCode> take_all(KeyDecoder& decoder) {
  std::vector<KeyCode> keys;
  while (decoder.has_key()) {
    keys.push_back(decoder.pop_key());
  }
  return keys;
}

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void feed_in_chunks(KeyDecoder& decoder, FuzzedDataProvider& data, std::string_view bytes,
                    bool idle_between) {
  while (!bytes.empty()) {
    std::size_t size = data.ConsumeIntegralInRange<std::size_t>(1, bytes.size());
    decoder.feed(bytes.substr(0, size));
    bytes.remove_prefix(size);
    if (idle_between) {
      decoder.idle(data.ConsumeIntegralInRange<int>(0, 60));
    }
  }
}

void any_stream(FuzzedDataProvider& data) {
  std::string bytes = data.ConsumeRandomLengthString(4096);
  KeyDecoder whole;
  whole.feed(bytes);
  whole.idle(KeyDecoder::ESCAPE_TIMEOUT_MS);
  std::vector<KeyCode> expected = take_all(whole);
  check(!whole.pending());
  check(expected.size() <= bytes.size());

  KeyDecoder chunked;
  feed_in_chunks(chunked, data, bytes, false);
  chunked.idle(KeyDecoder::ESCAPE_TIMEOUT_MS);
  check(take_all(chunked) == expected);
  check(!chunked.pending());

  // With pauses between the chunks the keys may differ (a pause resolves a held Esc), but nothing
  // stays held and no more keys than bytes come out.
  KeyDecoder paused;
  feed_in_chunks(paused, data, bytes, true);
  paused.idle(KeyDecoder::ESCAPE_TIMEOUT_MS);
  check(take_all(paused).size() <= bytes.size());
  check(!paused.pending());
}

// Leading decimal value of the parameters (saturating), as the parser reads the first number.
int first_number(std::string_view parameters) {
  int value = 0;
  for (char c : parameters) {
    if (c < '0' || c > '9') {
      break;
    }
    value = value > 100'000 ? value : value * 10 + (c - '0');
  }
  return value;
}

std::string random_bytes(FuzzedDataProvider& data, unsigned char low, unsigned char high, std::size_t max) {
  std::string out;
  std::size_t count = data.ConsumeIntegralInRange<std::size_t>(0, max);
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(char(data.ConsumeIntegralInRange<unsigned char>(low, high)));
  }
  return out;
}

struct Sequence {
  std::string bytes;
  bool may_be_character;
};

Sequence random_sequence(FuzzedDataProvider& data) {
  bool csi = data.ConsumeBool();
  bool eight_bit = data.ConsumeIntegralInRange<int>(0, 7) == 0;
  std::string parameters = random_bytes(data, 0x30, 0x3F, data.ConsumeBool() ? 8 : 200);
  std::string intermediates = csi ? random_bytes(data, 0x20, 0x2F, 2) : "";
  auto final = char(data.ConsumeIntegralInRange<unsigned char>(0x40, 0x7E));
  bool has_private = !parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?';
  if (csi && !intermediates.empty() && intermediates[0] == '$' && !parameters.empty() && !has_private) {
    intermediates[0] = '!';  // "CSI number $" is rxvt's Shift form, complete before any final
  }
  if (csi && parameters.empty() && intermediates.empty() && final == '[') {
    final = 'q';  // "ESC [ [" begins the Linux console's function keys
  }
  if (csi && final == '~' && !has_private && first_number(parameters) == 200) {
    final = 'q';  // a paste would turn what follows into text
  }
  std::string bytes;
  if (!eight_bit && data.ConsumeIntegralInRange<int>(0, 5) == 0) {
    bytes = "\x1b";  // Alt prefix
  }
  bytes += eight_bit ? (csi ? "\x9b" : "\x8f") : (csi ? "\x1b[" : "\x1bO");
  bytes += parameters + intermediates + final;
  bool may_be_character = csi ? (final == 'u' || final == '~')
                              : std::string_view("jklmnopqrstuvwxyX").find(final) != std::string_view::npos;
  return {bytes, may_be_character};
}

void sequence_stream(FuzzedDataProvider& data) {
  KeyDecoder decoder;
  while (data.remaining_bytes() > 0) {
    Sequence sequence = random_sequence(data);
    feed_in_chunks(decoder, data, sequence.bytes, false);
    decoder.feed("\x01");  // the marker: Ctrl-A
    std::vector<KeyCode> keys = take_all(decoder);
    check(!decoder.pending());
    check(!keys.empty() && keys.back() == platform::KC_CTRL_A);
    check(keys.size() <= 2);
    if (keys.size() == 2 && !sequence.may_be_character) {
      check(!platform::is_char_key(keys[0]));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  if (data.ConsumeBool()) {
    sequence_stream(data);
  } else {
    any_stream(data);
  }
  return 0;
}
