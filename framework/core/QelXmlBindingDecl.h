#pragma once
// Compact declaration of binding classes: one line per attribute, child,
// list or item run, expanding to the typed reader and writer.
#include "QelXmlBinding.h"

// Text attribute: GetX / SetX.
#define QEL_XML_TEXT(Name, tag)                                               \
    std::string Get##Name() { return ReadText(tag); }                        \
    void Set##Name(const std::string& value) { WriteText(tag, value); }

// Unsigned 32-bit attribute (read as a 64-bit value, low 32 bits kept).
#define QEL_XML_UINT(Name, tag)                                               \
    uint32_t Get##Name() { return ReadUInt32(tag); }                          \
    void Set##Name(uint32_t value) { WriteUInt32(tag, value); }

// Signed 32-bit attribute.
#define QEL_XML_INT(Name, tag)                                                \
    int32_t Get##Name() { return ReadInt32(tag); }                            \
    void Set##Name(int32_t value) { WriteInt32(tag, value); }

// Signed 64-bit attribute.
#define QEL_XML_INT64(Name, tag)                                              \
    int64_t Get##Name() { return ReadInt64(tag); }                            \
    void Set##Name(int64_t value) { WriteInt64(tag, value); }

// Boolean attribute ("true" / "false").
#define QEL_XML_BOOL(Name, tag)                                               \
    bool Get##Name() { return ReadBoolean(tag); }                             \
    void Set##Name(bool value) { WriteBoolean(tag, value); }

// Child element holding text.
#define QEL_XML_TEXT_CHILD(Name, tag)                                         \
    std::string Get##Name() { return ReadChildText(tag); }                   \
    void Set##Name(const std::string& value) { WriteChildText(tag, value); }

// Child element holding a signed 32-bit number.
#define QEL_XML_INT_CHILD(Name, tag)                                          \
    int32_t Get##Name() { return ReadChildInt32(tag); }                       \
    void Set##Name(int32_t value) { WriteChildInt32(tag, value); }

// Child element holding an unsigned 32-bit number.
#define QEL_XML_UINT_CHILD(Name, tag)                                         \
    uint32_t Get##Name() { return ReadChildUInt32(tag); }                     \
    void Set##Name(uint32_t value) { WriteChildUInt32(tag, value); }

// Child element holding a signed 64-bit number.
#define QEL_XML_INT64_CHILD(Name, tag)                                        \
    int64_t Get##Name() { return ReadChildInt64(tag); }                       \
    void Set##Name(int64_t value) { WriteChildInt64(tag, value); }

// Child element holding a Boolean ("true" / "false").
#define QEL_XML_BOOL_CHILD(Name, tag)                                         \
    bool Get##Name() { return ReadChildBoolean(tag); }                        \
    void Set##Name(bool value) { WriteChildBoolean(tag, value); }

// Single child element, read only.
#define QEL_XML_CHILD(Name, Class, tag)                                       \
    Class* Get##Name() { return ChildAs<Class>(tag); }

// Repeated child element: the list kept in field F<Name>.
#define QEL_XML_LIST(Name, ListClass, Field)                                  \
    ListClass* Get##Name() { return Field; }

// Collection-based element: its own children are the items.
#define QEL_XML_ITEMS(ItemClass)                                              \
    ItemClass* Items(int index) { return ItemAs<ItemClass>(index); }          \
    ItemClass* Add() { return AddAs<ItemClass>(); }                           \
    ItemClass* Insert(int index) { return InsertAs<ItemClass>(index); }
