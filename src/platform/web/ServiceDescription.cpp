/*
 * Turns a WSDL 1.1 document into a ServiceDescription in two steps. Reader walks the XML once and
 * files what it meets in the tables of Parts, keyed by namespace and name, because a WSDL may
 * refer to things declared further on. readServiceDescription then picks a port and follows the
 * references from port to binding, port type, operation, message, schema element and arguments.
 * Failing to read the document or to find a usable port ends in nullopt and an error text, while
 * an operation whose request element is unknown is merely left out.
 */
#include "platform/web/ServiceDescription.h"

#include "platform/web/Logging.h"

#include <QHash>
#include <QXmlStreamReader>

#include <vector>

using namespace Qt::StringLiterals;

namespace web {

namespace {

const auto kWsdl = "http://schemas.xmlsoap.org/wsdl/"_L1;
const auto kSoap11 = "http://schemas.xmlsoap.org/wsdl/soap/"_L1;
const auto kSoap12 = "http://schemas.xmlsoap.org/wsdl/soap12/"_L1;
const auto kSchema = "http://www.w3.org/2001/XMLSchema"_L1;

// A service description is a few hundred kilobytes at most and never deep.
constexpr int kMaxDepth = 128;

// A name in a namespace: "{namespace}local", as one hash key.
using QualifiedName = QString;

// The braces keep the halves separable: "{urn:a}Get" splits at the '}' into "urn:a" and "Get".
// Without a namespace the key is "{}Get", so a key built here is never empty and an empty string
// can stand for "no reference".
QualifiedName qualified(QStringView ns, QStringView local) { return u'{' + ns + u'}' + local; }

// The child elements of a request wrapper, collected under the top-level element itself or under a
// named complex type. An element with a named type has its children in the other table, where
// argumentsOf looks them up.
struct Sequence
{
    QStringList children;
    bool qualified = true;
    QualifiedName type; // for an element declared with type="...": its named complex type
};

// Both fields name messages, not elements. One that is absent stays empty and then matches no
// message.
struct PortOperation
{
    QualifiedName input;
    QualifiedName output;
};

struct Binding
{
    QualifiedName portType;
    QHash<QString, QString> actions; // operation name to soapAction
};

// The version follows from the namespace of the port's address element, not from its binding.
struct Port
{
    QualifiedName binding;
    QString address;
    SoapVersion version;
};

// Everything of interest, gathered in one pass; joined up afterwards.
struct Parts
{
    // Set from the root element before its children are read, since messages, port types and
    // bindings are keyed under it.
    QString targetNamespace;
    QHash<QualifiedName, Sequence> elements;
    QHash<QualifiedName, Sequence> types;
    QHash<QualifiedName, QualifiedName> messages; // message to the element of its part
    // The vector keeps document order, and its last entry is the operation whose input and output
    // are being read.
    QHash<QualifiedName, std::vector<std::pair<QString, PortOperation>>> portTypes;
    QHash<QualifiedName, Binding> bindings;
    std::vector<std::pair<QString, Port>> ports; // with the name of their service
};

// Good for one read() only, since that uses up the XML stream and leaves the stacks as they were
// when it stopped. m_open and m_namespaces grow and shrink together, but m_namespaces has one
// extra, empty scope at the bottom.
class Reader
{
public:
    explicit Reader(QByteArrayView document) : m_xml(document.toByteArray()) {}

    bool read(Parts &parts, QString *error);

private:
    // Resolves a QName-valued attribute ("tns:Name") with the namespaces in scope.
    QualifiedName resolve(QStringView value) const;
    // An absent attribute reads as an empty string, so callers treat absent and empty alike.
    QString attribute(QLatin1StringView name) const { return m_xml.attributes().value(name).toString(); }
    bool is(qsizetype fromTop, QLatin1StringView ns, QLatin1StringView name) const;
    void startElement(Parts &parts);

    struct Open
    {
        QString ns;
        QString name;
        QString key; // what the element declares, for its children: a type, an element, an operation...
    };

    QXmlStreamReader m_xml;
    std::vector<Open> m_open;
    std::vector<QHash<QString, QString>> m_namespaces;
    // These two describe the schema element opened last. A description may embed several schemas,
    // and each one overwrites both.
    QString m_schemaNamespace;
    bool m_schemaQualified = false;
};

// Counts down from the innermost open element, which is 0. With 4 elements open, fromTop 1 looks
// at index 2, and fromTop 4 gives -1 and false, so callers may ask about ancestors that do not
// exist.
bool Reader::is(qsizetype fromTop, QLatin1StringView ns, QLatin1StringView name) const
{
    const qsizetype index = qsizetype(m_open.size()) - 1 - fromTop;
    return index >= 0 && m_open[index].ns == ns && m_open[index].name == name;
}

// The XML reader resolves prefixes in element and attribute names but not inside attribute values,
// hence this lookup. With tns bound to urn:a, "tns:Get" gives "{urn:a}Get". A value without a
// colon looks up the empty prefix, the default namespace, and an unknown prefix gives "{}Get".
QualifiedName Reader::resolve(QStringView value) const
{
    const qsizetype colon = value.indexOf(u':');
    const QString prefix = colon < 0 ? QString() : value.left(colon).toString();
    return qualified(m_namespaces.back().value(prefix), colon < 0 ? value : value.mid(colon + 1));
}

// Fills `parts` as it goes, so on false they may be half filled and must be dropped. `error` is
// written without a check and must not be null.
bool Reader::read(Parts &parts, QString *error)
{
    m_xml.setNamespaceProcessing(true);
    m_namespaces.emplace_back();
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::DTD:
            *error = u"it carries a document type declaration, which a service description never needs"_s;
            return false;
        case QXmlStreamReader::StartElement: {
            // Checked before the push, so 128 open elements are accepted and the 129th is refused.
            if (m_open.size() >= kMaxDepth) {
                *error = u"it is nested more than %1 levels deep"_s.arg(kMaxDepth);
                return false;
            }
            if (m_open.empty() && !(m_xml.namespaceUri() == kWsdl && m_xml.name() == "definitions"_L1)) {
                *error =
                    u"it is not a WSDL service description (its root element is <%1>)"_s.arg(m_xml.qualifiedName());
                return false;
            }
            // Each element gets its parent's prefixes plus its own declarations, which replace an
            // outer binding of the same prefix. Popping the copy brings the outer binding back.
            // The push must come before startElement, which resolves names against the top scope.
            QHash<QString, QString> scope = m_namespaces.back();
            for (const QXmlStreamNamespaceDeclaration &declaration : m_xml.namespaceDeclarations())
                scope.insert(declaration.prefix().toString(), declaration.namespaceUri().toString());
            m_namespaces.push_back(std::move(scope));
            m_open.push_back({m_xml.namespaceUri().toString(), m_xml.name().toString(), {}});
            startElement(parts);
            break;
        }
        case QXmlStreamReader::EndElement:
            m_open.pop_back();
            m_namespaces.pop_back();
            break;
        default:
            break;
        }
    }
    // A parse error also ends the loop, through atEnd(), so a cut-off or empty document shows up
    // only here.
    if (m_xml.hasError()) {
        *error = u"it is not well-formed XML (%1, line %2)"_s.arg(m_xml.errorString()).arg(m_xml.lineNumber());
        return false;
    }
    return true;
}

// Decides by namespace, name and ancestors what the element just pushed means. Children find what
// they belong to through the `key` of an open ancestor, so a declaring element must set its key
// here, before its children arrive.
void Reader::startElement(Parts &parts)
{
    Open &here = m_open.back();
    const QString name = attribute("name"_L1);

    if (m_open.size() == 1) {
        parts.targetNamespace = attribute("targetNamespace"_L1);
        return;
    }
    if (here.ns == kSchema) {
        if (here.name == "schema"_L1) {
            m_schemaNamespace = attribute("targetNamespace"_L1);
            m_schemaQualified = attribute("elementFormDefault"_L1) == "qualified"_L1;
        } else if (is(1, kSchema, "schema"_L1) && !name.isEmpty() &&
                   (here.name == "element"_L1 || here.name == "complexType"_L1)) {
            // A top-level element or named type: the wrapper of a request or answer.
            here.key = qualified(m_schemaNamespace, name);
            auto &table = here.name == "element"_L1 ? parts.elements : parts.types;
            Sequence &sequence = table[here.key];
            sequence.qualified = m_schemaQualified;
            if (const QString type = attribute("type"_L1); !type.isEmpty())
                sequence.type = resolve(type);
        } else if (here.name == "element"_L1 && (is(1, kSchema, "sequence"_L1) || is(1, kSchema, "all"_L1))) {
            // An argument: a child of the sequence of a top-level element's own type, or of a named type.
            QString owner;
            // In element > complexType > sequence > element the owner is the fourth from the end
            // of the stack, and for a named complexType it is the third.
            if (is(2, kSchema, "complexType"_L1) && is(3, kSchema, "element"_L1) && m_open.size() >= 4)
                owner = m_open[m_open.size() - 4].key;
            else if (is(2, kSchema, "complexType"_L1))
                owner = m_open[m_open.size() - 3].key;
            // Only declarations directly under the schema have a key, so the children of an
            // anonymous type nested deeper stop here instead of joining the outer arguments.
            if (owner.isEmpty())
                return;
            const QString ref = attribute("ref"_L1);
            // An element given by ref has no name of its own, so the local part of the reference
            // serves: "{urn:a}Item" gives "Item".
            const QString argument = name.isEmpty() ? resolve(ref).section(u'}', 1) : name;
            auto &table = is(3, kSchema, "element"_L1) ? parts.elements : parts.types;
            table[owner].children.append(argument);
        }
        return;
    }
    if (here.ns == kWsdl) {
        const QString tns = parts.targetNamespace;
        if (here.name == "message"_L1) {
            here.key = qualified(tns, name);
        } else if (here.name == "part"_L1 && is(1, kWsdl, "message"_L1)) {
            const QString &message = m_open[m_open.size() - 2].key;
            // The first part with an element attribute counts. A message whose parts have only
            // types never enters the table, and an operation using it as its request is skipped
            // later.
            if (const QString element = attribute("element"_L1);
                !element.isEmpty() && !parts.messages.contains(message))
                parts.messages.insert(message, resolve(element));
        } else if (here.name == "portType"_L1) {
            here.key = qualified(tns, name);
            parts.portTypes[here.key];
        } else if (here.name == "operation"_L1 && is(1, kWsdl, "portType"_L1)) {
            here.key = name;
            parts.portTypes[m_open[m_open.size() - 2].key].push_back({name, {}});
        } else if ((here.name == "input"_L1 || here.name == "output"_L1) && is(1, kWsdl, "operation"_L1) &&
                   is(2, kWsdl, "portType"_L1)) {
            auto &operations = parts.portTypes[m_open[m_open.size() - 3].key];
            // Input and output stand inside their operation, so the entry added last is the one
            // they belong to.
            if (!operations.empty()) {
                PortOperation &operation = operations.back().second;
                (here.name == "input"_L1 ? operation.input : operation.output) = resolve(attribute("message"_L1));
            }
        } else if (here.name == "binding"_L1) {
            here.key = qualified(tns, name);
            parts.bindings[here.key].portType = resolve(attribute("type"_L1));
        } else if ((here.name == "operation"_L1 && is(1, kWsdl, "binding"_L1)) || here.name == "service"_L1) {
            // Plain names suffice here: a binding's operation is matched by name within its own
            // port type, and the service name is only passed on.
            here.key = name;
        } else if (here.name == "port"_L1 && is(1, kWsdl, "service"_L1)) {
            // The key is the port's binding, not its name, so that the address element inside can
            // read it from the stack.
            here.key = resolve(attribute("binding"_L1));
        }
        return;
    }
    if (here.ns == kSoap11 || here.ns == kSoap12) {
        const SoapVersion version = here.ns == kSoap11 ? SoapVersion::Soap11 : SoapVersion::Soap12;
        // The SOAP element is also called operation, but it sits inside the WSDL one of the
        // binding. The name comes from that parent, the binding from the level above.
        if (here.name == "operation"_L1 && is(1, kWsdl, "operation"_L1) && is(2, kWsdl, "binding"_L1)) {
            const QString &binding = m_open[m_open.size() - 3].key;
            parts.bindings[binding].actions.insert(m_open[m_open.size() - 2].key, attribute("soapAction"_L1));
        } else if (here.name == "address"_L1 && is(1, kWsdl, "port"_L1) && is(2, kWsdl, "service"_L1)) {
            const Port port{m_open[m_open.size() - 2].key, attribute("location"_L1), version};
            parts.ports.emplace_back(m_open[m_open.size() - 3].key, port);
        }
    }
}

// A named type that was not found gives an empty list, just like a wrapper without children.
QStringList argumentsOf(const Parts &parts, const Sequence &element)
{
    if (!element.type.isEmpty())
        return parts.types.value(element.type).children;
    return element.children;
}

} // namespace

// The pointer leads into `operations` and lasts only as long as that list stays unchanged. Of
// operations with the same name the first is found.
const SoapOperation *ServiceDescription::operation(QStringView name) const
{
    for (const SoapOperation &operation : operations) {
        if (operation.name == name)
            return &operation;
    }
    return nullptr;
}

std::optional<ServiceDescription> readServiceDescription(QByteArrayView document, const QUrl &documentUrl,
                                                         QString *error)
{
    Parts parts;
    if (!Reader(document).read(parts, error))
        return std::nullopt;

    // The port to use: SOAP 1.1 where offered, since that is what most services speak best.
    const std::pair<QString, Port> *chosen = nullptr;
    // A port whose binding is not in the document is passed over. With ports of versions 1.2, 1.1
    // and 1.1 the first is chosen, the second replaces it, and the third changes nothing.
    for (const auto &candidate : parts.ports) {
        if (!parts.bindings.contains(candidate.second.binding))
            continue;
        if (!chosen ||
            (chosen->second.version == SoapVersion::Soap12 && candidate.second.version == SoapVersion::Soap11))
            chosen = &candidate;
    }
    if (!chosen) {
        *error = u"it describes no service reachable over SOAP"_s;
        return std::nullopt;
    }
    // An empty address would resolve to the address of the document itself, which is valid, so it
    // needs its own test below.
    const QUrl endpoint = documentUrl.resolved(QUrl(chosen->second.address));
    if (chosen->second.address.isEmpty() || !endpoint.isValid()) {
        *error = u"its service has no usable address (\"%1\")"_s.arg(chosen->second.address);
        return std::nullopt;
    }

    ServiceDescription description;
    description.serviceName = chosen->first;
    description.targetNamespace = parts.targetNamespace;
    description.endpoint = endpoint;
    description.version = chosen->second.version;

    const Binding &binding = parts.bindings[chosen->second.binding];
    for (const auto &[name, portOperation] : parts.portTypes.value(binding.portType)) {
        // A broken link in the chain gives an empty name, which no element has, so one test covers
        // a missing input, a message without an element and an undeclared element. The output is
        // not tested and may stay empty.
        const QualifiedName input = parts.messages.value(portOperation.input);
        const QualifiedName output = parts.messages.value(portOperation.output);
        if (!parts.elements.contains(input)) {
            qCInfo(lcWeb) << "Skipping the operation" << name << "of" << description.serviceName
                          << "whose request is not a document/literal element of this description";
            continue;
        }
        const Sequence &element = parts.elements[input];
        SoapOperation operation;
        operation.name = name;
        operation.soapAction = binding.actions.value(name);
        // For "{urn:a}Get" the part before the '}' is "{urn:a", and mid(1) drops the brace.
        operation.inputNamespace = input.section(u'}', 0, 0).mid(1);
        operation.inputElement = input.section(u'}', 1);
        operation.arguments = argumentsOf(parts, element);
        operation.argumentsQualified = element.qualified;
        operation.outputNamespace = output.section(u'}', 0, 0).mid(1);
        operation.outputElement = output.section(u'}', 1);
        description.operations.append(operation);
    }
    return description;
}

} // namespace web
