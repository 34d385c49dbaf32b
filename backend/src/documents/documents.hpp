// Stored documents of a user. Contents are kept as Base64 text, which both database engines store
// alike without a binary column type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.hpp"
#include "store/migrations.hpp"

namespace qv::documents {

struct Document {
    std::int64_t id = 0;
    std::string media_type;
    std::string bytes;
};

std::vector<store::Migration> document_migrations();

std::int64_t add_document(store::Transaction& tx, const std::string& user_id, std::string_view media_type,
                          std::string_view bytes);
// Only the owner's documents are found.
std::optional<Document> find_document(store::Transaction& tx, const std::string& user_id, std::int64_t id);
bool delete_document(store::Transaction& tx, const std::string& user_id, std::int64_t id);
// Whether every one of `ids` is a document of the user.
bool owns_documents(store::Transaction& tx, const std::string& user_id, const std::vector<std::int64_t>& ids);

}  // namespace qv::documents
