// The check every record layout test makes: a record against bytes written out by hand
// from its layout table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "records/test_support.h"

namespace records::test {

// `rec` encodes to exactly the hand-made bytes, and the bytes decode to a record that
// encodes to the same bytes again. Returns the decoded record.
template <class R>
R ExpectLayout(const R& rec, const Bytes& hand) {
  EXPECT_EQ(hand.vec().size(), R::kLength);
  std::vector<uint8_t> out(R::kLength, 0xEE);
  rec.EncodeTo(out.data());
  EXPECT_EQ(out, hand.vec());
  R back = R::Decode(hand.data());
  std::vector<uint8_t> again(R::kLength, 0xEE);
  back.EncodeTo(again.data());
  EXPECT_EQ(again, hand.vec());
  return back;
}

}  // namespace records::test
