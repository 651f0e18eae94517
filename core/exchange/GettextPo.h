#pragma once

#include "Error.h"

#include <gettext-po.h>

namespace quorvel {

// The functions of libgettextpo that the PO reader and writer call. The library is opened at the first PO
// read or write, not linked: linked, the dynamic loader maps it and libunistring at every start of every
// program, which costs a command that never touches a PO file a noticeable share of its run.
struct GettextPo {
    decltype(&::po_file_create) fileCreate = nullptr;
    decltype(&::po_file_read) fileRead = nullptr;
    decltype(&::po_file_write) fileWrite = nullptr;
    decltype(&::po_file_free) fileFree = nullptr;
    decltype(&::po_file_domain_header) fileDomainHeader = nullptr;
    decltype(&::po_header_field) headerField = nullptr;
    decltype(&::po_message_iterator) messageIterator = nullptr;
    decltype(&::po_message_iterator_free) messageIteratorFree = nullptr;
    decltype(&::po_next_message) nextMessage = nullptr;
    decltype(&::po_message_insert) messageInsert = nullptr;
    decltype(&::po_message_create) messageCreate = nullptr;
    decltype(&::po_message_msgctxt) messageMsgctxt = nullptr;
    decltype(&::po_message_set_msgctxt) messageSetMsgctxt = nullptr;
    decltype(&::po_message_msgid) messageMsgid = nullptr;
    decltype(&::po_message_set_msgid) messageSetMsgid = nullptr;
    decltype(&::po_message_msgid_plural) messageMsgidPlural = nullptr;
    decltype(&::po_message_msgstr) messageMsgstr = nullptr;
    decltype(&::po_message_set_msgstr) messageSetMsgstr = nullptr;
    decltype(&::po_message_set_comments) messageSetComments = nullptr;
    decltype(&::po_message_extracted_comments) messageExtractedComments = nullptr;
    decltype(&::po_message_set_extracted_comments) messageSetExtractedComments = nullptr;
    decltype(&::po_message_is_obsolete) messageIsObsolete = nullptr;
};

// libgettextpo, opened by its soname at the first call and kept loaded for the rest of the process (the
// leak suppressions of the sanitizer and valgrind runs find it by name). When the library or one of the
// functions is missing, every call returns the same MissingLibrary Error, which names the library.
// Thread-safe.
Result<const GettextPo*> gettextPo();

} // namespace quorvel
