// Outside bytes into the editor family: stored editors, indicators and memos
// (types 58002-58004) from a stream, memo records, and the line-end
// conversions (a file's bytes must come back unchanged).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "editor/editor.h"
#include "editor/indicator.h"
#include "editor/lineends.h"
#include "editor/memo.h"

// Feeds the same input to three consumers in turn: the stream reader, a memo record and the
// line-end conversion. Broken invariants end in abort, which the fuzzer reports as a crash. At
// most 8 objects are read, which bounds the work for one input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RegisterEditorStreams();
  tv::TMemoryStream s(std::vector<uint8_t>(data, data + size));
  for (int i = 0; i < 8 && s.Ok() && s.GetPos() < s.GetSize(); ++i) {
    std::unique_ptr<tv::TStreamable> object(s.Get());
    if (auto* editor = dynamic_cast<TTextEditor*>(object.get())) {
      // The text must stay shorter than the buffer; max allows an editor without a buffer to have
      // length 0.
      if (editor->Text().size() != editor->BufLen ||
          editor->BufLen >= std::max<uint32_t>(editor->BufSize, 1))
        std::abort();
      if (auto* memo = dynamic_cast<TTextMemo*>(editor)) {
        std::vector<uint8_t> record(memo->DataSize());
        memo->GetData(record.data());
        memo->SetData(record.data());
      }
    }
  }

  if (size >= 2) {
    const uint32_t bufSize = (data[0] | (data[1] << 8)) % 512;
    std::vector<uint8_t> record(data, data + size);
    // Padded or cut to the full record, two bytes more than the buffer, so SetData can read all of
    // it.
    record.resize(std::size_t{bufSize} + 2, 0);
    TTextMemo memo(tv::TRect(0, 0, 10, 3), nullptr, nullptr, nullptr, bufSize);
    memo.SetData(record.data());
    if (memo.BufLen != MemoRecordText(record.data(), record.size(), bufSize).size()) std::abort();
  }

  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TLineEnds ends = DetectLineEnds(bytes);
  std::string text(EditorTextLength(bytes, ends), '\0');
  ToEditorText(bytes, ends, text.data());
  if (ToFileBytes(text, ends) != bytes) std::abort();
  return 0;
}
