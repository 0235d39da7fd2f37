#pragma once

#include "pdf/bridge/content.h"

#include <map>
#include <set>
#include <string>

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

// Where an owner's (page's, form's, appearance's) resources are, which names its content really
// uses, and how it gets a resource dictionary of its own with new entries under fresh names
// ("/BV0", "/BV1", ...) without changing dictionaries other owners share.
namespace brimvale::bv {

// Category key ("/Font", ...) to the names used in it, both with their leading slash.
using UsedNames = std::map<std::string, std::set<std::string>>;
using VisitedObjects = std::set<QPDFObjGen>;

// The seven categories that take part in collecting and pruning.
const std::set<std::string>& resourceCategories();

// A stream's dictionary, or the object itself.
QPDFObjectHandle dictionaryOf(QPDFObjectHandle object);
QPDFObjectHandle resourcesOf(QPDFObjectHandle owner, QPDFObjectHandle inherited);
// The category an instruction's name operand refers to, or empty.
std::string resourceCategory(const Instruction& instruction);
// The form XObject a one-name Do draws, or null.
QPDFObjectHandle formXObjectOf(QPDFObjectHandle resources, const Instruction& instruction);
void collectUsedNames(QPDFObjectHandle owner, QPDFObjectHandle inherited, UsedNames& used,
                      VisitedObjects& visited);
// A new dictionary: the owner's own resources copied, or what it uses of `inherited` (with the
// default colour spaces, which no instruction names).
QPDFObjectHandle effectiveResources(QPDFObjectHandle owner, QPDFObjectHandle inherited);
// Gives the owner its own resource and category dictionaries holding `object` under a fresh name.
std::string addResource(QPDFObjectHandle owner, QPDFObjectHandle inherited, const std::string& category,
                        QPDFObjectHandle object);
void collectDrawnXObjects(const Content& content, QPDFObjectHandle resources, std::set<std::string>& names);

}  // namespace brimvale::bv
