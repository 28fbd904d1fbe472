// Reads objects and fields from arbitrary bytes: every outcome must be a status.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/stream/stream.h"

namespace {
// A node that can hold nodes of its own type, so input bytes can describe a nested tree. Each node
// owns its Kids.
struct TNode : tv::TStreamable {
  std::vector<TNode*> Kids;
  ~TNode() override {
    for (TNode* k : Kids) delete k;
  }
  uint16_t StreamType() const override { return 100; }
  void Store(tv::TStream& s) const override {
    s.WriteWord(static_cast<uint16_t>(Kids.size()));
    for (TNode* k : Kids) s.Put(k);
  }
  static tv::TStreamable* Load(tv::TStream& s) {
    auto* n = new TNode;
    uint16_t count = s.ReadWord();
    // The count comes from the input and can be as high as 65535; the loop stops at the first
    // stream error or after 64 children.
    for (uint16_t i = 0; i < count && s.Ok() && i < 64; ++i) {
      tv::TStreamable* k = s.Get();
      // A null from Get fails the cast too, and deleting null does nothing.
      if (auto* kn = dynamic_cast<TNode*>(k))
        n->Kids.push_back(kn);
      else
        delete k;
    }
    (void)s.ReadStr();
    (void)s.ReadStrField(20);
    return n;
  }
};
// Runs during static initialization, before the first input is tried.
const bool reg = tv::RegisterType({100, &TNode::Load});
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  (void)reg;
  tv::TMemoryStream m(std::vector<uint8_t>(data, data + size));
  while (m.Ok() && m.GetPos() < m.GetSize()) delete m.Get();
  return 0;
}
