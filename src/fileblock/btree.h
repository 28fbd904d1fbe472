// The B-tree of an index (key order, pages and stepping as the format table
// in page.cpp has them). Each operation sets the status as the Fb* operation
// of its name does; the handle and the key number are already checked.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "fileblock/descriptor.h"

namespace fb {

void InsertKey(Fileblock fb, int k, std::int32_t recNo, std::string_view key);
void RemoveKey(Fileblock fb, int k, std::int32_t recNo, std::string_view key);
void FindKey(Fileblock fb, int k, std::int32_t& recNo, std::string_view key);
void SearchKey(Fileblock fb, int k, std::int32_t& recNo, std::string& key);
void NextKey(Fileblock fb, int k, std::int32_t& recNo, std::string& key);
void PrevKey(Fileblock fb, int k, std::int32_t& recNo, std::string& key);

}  // namespace fb
