/*
 * Turns protobuf descriptors into proto source text and messages into indented JSON. The text side
 * builds upwards: a service is made of method lines, and a message of field lines, its oneofs, and
 * its nested messages and enums, with the indent passed down. The template side creates a dynamic
 * message from a descriptor, fills it by reflection, and prints it through the same JSON function
 * that serves real messages.
 */
#include "descriptor_text.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/util/json_util.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <set>

namespace grpcstandin {

namespace pb = google::protobuf;

namespace {

std::string qualified(const std::string& name) {
    return "." + name;
}

// Message and enum types are named in full with a leading dot; scalars use their proto keyword,
// such as int32.
std::string fieldType(const pb::FieldDescriptor& field) {
    if (field.message_type() != nullptr) {
        return qualified(field.message_type()->full_name());
    }
    if (field.enum_type() != nullptr) {
        return qualified(field.enum_type()->full_name());
    }
    return field.type_name();
}

std::string fieldLine(const pb::FieldDescriptor& field) {
    std::string line;
    if (field.is_map()) {
        // A map is stored as a repeated entry message whose field 0 is the key and field 1 the
        // value, so it prints as "map<string, .pkg.Item> items = 3;" and not as a repeated field.
        const pb::Descriptor& entry = *field.message_type();
        line = "map<" + fieldType(*entry.field(0)) + ", " + fieldType(*entry.field(1)) + ">";
    } else {
        if (field.is_repeated()) {
            line = "repeated ";
        } else if (field.has_optional_keyword()) {
            // True only where the source spells out the keyword, so plain proto3 fields get no
            // label.
            line = "optional ";
        }
        line += fieldType(field);
    }
    return line + " " + field.name() + " = " + std::to_string(field.number()) + ";";
}

// Sets each field by reflection and descends into nested messages. `open` holds the types on the
// path from the root to this message, which is what stops a recursive type from descending for
// ever.
void fill(pb::Message& message, std::set<const pb::Descriptor*>& open) {
    const pb::Descriptor& type = *message.GetDescriptor();
    const pb::Reflection& reflection = *message.GetReflection();
    open.insert(&type);
    std::set<const pb::OneofDescriptor*> oneofs;
    for (int i = 0; i < type.field_count(); ++i) {
        const pb::FieldDescriptor& field = *type.field(i);
        // One member of each choice: the first.
        if (const pb::OneofDescriptor* oneof = field.real_containing_oneof()) {
            // Setting a second member of a oneof would clear the first, so later members are
            // skipped.
            if (!oneofs.insert(oneof).second) {
                continue;
            }
        }
        const bool nested = field.cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE;
        if (field.is_repeated()) {
            // A list of a type still being filled stays empty. A map entry may go on, since its
            // value field is checked in its own fill.
            if (nested && !field.is_map() && open.count(field.message_type())) {
                continue;
            }
            switch (field.cpp_type()) {
            case pb::FieldDescriptor::CPPTYPE_MESSAGE:
                fill(*reflection.AddMessage(&message, &field), open);
                break;
            case pb::FieldDescriptor::CPPTYPE_STRING:
                reflection.AddString(&message, &field, "");
                break;
            case pb::FieldDescriptor::CPPTYPE_ENUM:
                // The first declared value, because an enum need not have a value numbered 0 in
                // proto2.
                reflection.AddEnum(&message, &field, field.enum_type()->value(0));
                break;
            case pb::FieldDescriptor::CPPTYPE_BOOL:
                reflection.AddBool(&message, &field, false);
                break;
            case pb::FieldDescriptor::CPPTYPE_DOUBLE:
                reflection.AddDouble(&message, &field, 0);
                break;
            case pb::FieldDescriptor::CPPTYPE_FLOAT:
                reflection.AddFloat(&message, &field, 0);
                break;
            case pb::FieldDescriptor::CPPTYPE_INT32:
                reflection.AddInt32(&message, &field, 0);
                break;
            case pb::FieldDescriptor::CPPTYPE_INT64:
                reflection.AddInt64(&message, &field, 0);
                break;
            case pb::FieldDescriptor::CPPTYPE_UINT32:
                reflection.AddUInt32(&message, &field, 0);
                break;
            case pb::FieldDescriptor::CPPTYPE_UINT64:
                reflection.AddUInt64(&message, &field, 0);
                break;
            }
        } else if (nested && !open.count(field.message_type())) {
            // Singular scalars are left unset here; messageTemplate prints them through the
            // emitDefaults option.
            fill(*reflection.MutableMessage(&message, &field), open);
        }
    }
    // Taken off on the way out, so a type used by two sibling fields is filled in both. Only
    // ancestors block it.
    open.erase(&type);
}

}  // namespace

std::string methodText(const pb::MethodDescriptor& method) {
    return "rpc " + method.name() + " ( " + (method.client_streaming() ? "stream " : "") +
           qualified(method.input_type()->full_name()) + " ) returns ( " + (method.server_streaming() ? "stream " : "") +
           qualified(method.output_type()->full_name()) + " );";
}

std::string serviceText(const pb::ServiceDescriptor& service) {
    std::string text = "service " + service.name() + " {\n";
    for (int i = 0; i < service.method_count(); ++i) {
        text += "  " + methodText(*service.method(i)) + "\n";
    }
    return text + "}";
}

std::string enumText(const pb::EnumDescriptor& type, const std::string& indent) {
    std::string text = indent + "enum " + type.name() + " {\n";
    for (int i = 0; i < type.value_count(); ++i) {
        text += indent + "  " + type.value(i)->name() + " = " + std::to_string(type.value(i)->number()) + ";\n";
    }
    return text + indent + "}";
}

std::string messageText(const pb::Descriptor& message, const std::string& indent) {
    std::string text = indent + "message " + message.name() + " {\n";
    const std::string inner = indent + "  ";
    // A oneof is printed whole at its first member, and this set keeps its other members from
    // printing it again.
    std::set<const pb::OneofDescriptor*> printed;
    for (int i = 0; i < message.field_count(); ++i) {
        const pb::FieldDescriptor& field = *message.field(i);
        // The synthetic oneof behind a proto3 optional field is not a real one, so such a field
        // falls through to its own line.
        if (const pb::OneofDescriptor* oneof = field.real_containing_oneof()) {
            if (printed.insert(oneof).second) {
                text += inner + "oneof " + oneof->name() + " {\n";
                for (int j = 0; j < oneof->field_count(); ++j) {
                    text += inner + "  " + fieldLine(*oneof->field(j)) + "\n";
                }
                text += inner + "}\n";
            }
            continue;
        }
        text += inner + fieldLine(field) + "\n";
    }
    for (int i = 0; i < message.nested_type_count(); ++i) {
        // Map entry types are generated by the protobuf compiler and already shown as map<...>
        // fields.
        if (!message.nested_type(i)->options().map_entry()) {
            text += messageText(*message.nested_type(i), inner) + "\n";
        }
    }
    for (int i = 0; i < message.enum_type_count(); ++i) {
        text += enumText(*message.enum_type(i), inner) + "\n";
    }
    return text + indent + "}";
}

std::string jsonText(const pb::Message& message, bool emitDefaults) {
    pb::util::JsonPrintOptions options;
    options.always_print_primitive_fields = emitDefaults;
    std::string compact;
    // A message that cannot be turned into JSON gives an empty object instead of an error.
    if (!pb::util::MessageToJsonString(message, &compact, options).ok()) {
        return "{}";
    }
    // Reparsed only to indent by two spaces. The ordered type keeps the field order, where plain
    // nlohmann::json would sort the keys.
    return nlohmann::ordered_json::parse(compact).dump(2);
}

std::string messageTemplate(const pb::Descriptor& message) {
    // The factory owns the prototype and type data that the example uses, so it is declared first
    // and destroyed last.
    pb::DynamicMessageFactory factory;
    std::unique_ptr<pb::Message> example(factory.GetPrototype(&message)->New());
    std::set<const pb::Descriptor*> open;
    fill(*example, open);
    return jsonText(*example, true);
}

}  // namespace grpcstandin
