// Documents: files a user uploads (receipts, payslips) for the chat's document answers.
#pragma once

#include "core/module.hpp"

namespace qv::documents {

Module documents_module();

}  // namespace qv::documents
