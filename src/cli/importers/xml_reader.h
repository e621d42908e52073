// The XML of a KeePass database and of its key files, read through the
// platform's parser (expat natively, the system's XmlLite on Windows) as one
// stream of events, so that what the elements mean is written once. A
// document type is refused, so no entity but the predefined ones and
// character references is ever expanded.
#pragma once
#include "cli/secret_memory.h"

#include <string>
#include <string_view>
#include <vector>

struct XmlAttribute {
    std::string name;
    SecretString value;
};

class XmlEvents {
  public:
    virtual ~XmlEvents() = default;
    // Each returns false to stop the reading; nothing is called after that.
    virtual bool Start(std::string_view name, const std::vector<XmlAttribute>& attributes) = 0;
    virtual bool End() = 0;
    // An element's character data, in one piece or several.
    virtual bool Text(std::string_view text) = 0;
};

enum class XmlEnd { Done, Stopped, DocumentType, Damaged };

// UTF-8 whatever the declaration says. `damage` says what is wrong and on
// which line when the text is not well-formed.
XmlEnd ReadXml(std::string_view text, XmlEvents& events, std::string& damage);
