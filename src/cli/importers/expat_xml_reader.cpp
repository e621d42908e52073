/*
 * Runs Expat over a whole XML text in a single call and hands elements and character data on to an
 * XmlEvents object. The C handlers share one Reading on ReadXml's stack, reached through the user
 * data pointer. An event method that answers false stops the parser, as does a document type
 * declaration, and the flags set then let ReadXml tell these ends from malformed XML.
 */
#include "cli/importers/xml_reader.h"

#include <expat.h>

#include <climits>
#include <memory>

namespace {

struct Reading {
    XML_Parser parser;
    XmlEvents& events;
    std::vector<XmlAttribute> attributes;
    bool stopped = false, documentType = false;

    // Expat may still call a handler or two after it is told to stop.
    void Stop() {
        stopped = true;
        // XML_FALSE makes the stop final, and XML_Parse then reports an error although the XML may
        // be fine.
        XML_StopParser(parser, XML_FALSE);
    }
};

void XMLCALL Start(void* context, const XML_Char* name, const XML_Char** attributes) {
    Reading& r = *static_cast<Reading*>(context);
    if (r.stopped)
        return;
    r.attributes.clear();
    // Expat lists names and values in turn and ends the list with a null.
    for (size_t i = 0; attributes[i]; i += 2)
        r.attributes.push_back({attributes[i], SecretString(attributes[i + 1])});
    if (!r.events.Start(name, r.attributes))
        r.Stop();
}

void XMLCALL End(void* context, const XML_Char*) {
    Reading& r = *static_cast<Reading*>(context);
    if (!r.stopped && !r.events.End())
        r.Stop();
}

// Expat may split one run of text over several calls, and the piece has no closing zero, so
// receivers append by length.
void XMLCALL Text(void* context, const XML_Char* text, int length) {
    Reading& r = *static_cast<Reading*>(context);
    if (!r.stopped && !r.events.Text(std::string_view(text, static_cast<size_t>(length))))
        r.Stop();
}

// Stopping at the start of the declaration means no entity it defines is ever expanded.
void XMLCALL DocumentType(void* context, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    Reading& r = *static_cast<Reading*>(context);
    r.documentType = true;
    r.Stop();
}

} // namespace

XmlEnd ReadXml(std::string_view text, XmlEvents& events, std::string& damage) {
    // XML_Parse takes its length as an int.
    if (text.size() > static_cast<size_t>(INT_MAX))
        return damage = "too large", XmlEnd::Damaged;
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                   XML_ParserFree);
    if (!parser)
        return damage = "out of memory", XmlEnd::Damaged;
    Reading r{parser.get(), events, {}};
    XML_SetUserData(parser.get(), &r);
    XML_SetElementHandler(parser.get(), Start, End);
    XML_SetCharacterDataHandler(parser.get(), Text);
    XML_SetStartDoctypeDeclHandler(parser.get(), DocumentType);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    const bool parsed = XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()),
                                  XML_TRUE) == XML_STATUS_OK;
    // The flags come before the parse result, which a stop makes an error too; documentType comes
    // first because it sets stopped as well.
    if (r.documentType)
        return XmlEnd::DocumentType;
    if (r.stopped)
        return XmlEnd::Stopped;
    if (!parsed)
        return damage = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + ", line " +
                        std::to_string(XML_GetCurrentLineNumber(parser.get())),
               XmlEnd::Damaged;
    return XmlEnd::Done;
}
