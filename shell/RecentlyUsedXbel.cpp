#include "shell/RecentlyUsedXbel.h"

#include "disk/DesignDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace {

const QString kBookmarkNamespace = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNamespace = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString kMetadataOwner = QStringLiteral("http://freedesktop.org");
const QString kProgram = QStringLiteral("Tovrila");
// As GLib keeps it: the command line quoted for the shell.
const QString kExec = QStringLiteral("'tovrila %u'");
const QString kMimeType = QStringLiteral("application/x-tovrila-design");
// The list is a few hundred kilobytes at most; a larger file is left alone rather than read whole.
constexpr qint64 kMaxListSize = 16 << 20;

// The time as GLib writes it: UTC with microseconds.
QString IsoTime(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("000Z");
}

// The list as read, node by node, so that what the program does not change is written back in its
// order: elements with their attributes as they stand, texts, comments, processing instructions.
struct Node {
    QXmlStreamReader::TokenType type = QXmlStreamReader::StartElement;
    QString name; // an element's qualified name; a processing instruction's target
    QXmlStreamAttributes attributes;
    QString text; // a text, a comment, a processing instruction's data, a document type
    std::vector<std::unique_ptr<Node>> children;

    Node *Child(const QString &element, const QString &attribute = {}, const QString &value = {})
    {
        for (const auto &child : children)
            if (child->type == QXmlStreamReader::StartElement && child->name == element &&
                (attribute.isEmpty() || child->attributes.value(attribute) == value))
                return child.get();
        return nullptr;
    }
    Node *ChildOrNew(const QString &element, const QString &attribute = {}, const QString &value = {})
    {
        if (Node *found = Child(element, attribute, value))
            return found;
        auto made = std::make_unique<Node>();
        made->name = element;
        if (!attribute.isEmpty())
            made->attributes.append(attribute, value);
        children.push_back(std::move(made));
        return children.back().get();
    }
    void Set(const QString &attribute, const QString &value)
    {
        for (QXmlStreamAttribute &a : attributes)
            if (a.qualifiedName() == attribute) {
                a = QXmlStreamAttribute(attribute, value);
                return;
            }
        attributes.append(attribute, value);
    }
};

// The document's top-level nodes; false when the bytes are not well-formed XML.
bool Parse(const QByteArray &bytes, Node &document)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    std::vector<Node *> open{&document};
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        auto node = std::make_unique<Node>();
        node->type = token;
        switch (token) {
        case QXmlStreamReader::StartElement:
            node->name = reader.qualifiedName().toString();
            node->attributes = reader.attributes();
            open.back()->children.push_back(std::move(node));
            open.push_back(open.back()->children.back().get());
            continue;
        case QXmlStreamReader::EndElement:
            open.pop_back();
            continue;
        case QXmlStreamReader::Characters:
            // The indentation between elements is made anew when the list is written.
            if (reader.isWhitespace())
                continue;
            node->text = reader.text().toString();
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::DTD:
            node->text = reader.text().toString();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            node->name = reader.processingInstructionTarget().toString();
            node->text = reader.processingInstructionData().toString();
            break;
        default:
            continue;
        }
        open.back()->children.push_back(std::move(node));
    }
    return !reader.hasError();
}

void Write(const Node &node, QXmlStreamWriter &out)
{
    switch (node.type) {
    case QXmlStreamReader::StartElement:
        out.writeStartElement(node.name);
        out.writeAttributes(node.attributes);
        for (const auto &child : node.children)
            Write(*child, out);
        out.writeEndElement();
        break;
    case QXmlStreamReader::Characters:
        out.writeCharacters(node.text);
        break;
    case QXmlStreamReader::Comment:
        out.writeComment(node.text);
        break;
    case QXmlStreamReader::DTD:
        out.writeDTD(node.text);
        break;
    case QXmlStreamReader::ProcessingInstruction:
        out.writeProcessingInstruction(node.name, node.text);
        break;
    default:
        break;
    }
}

QString ListPath()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/recently-used.xbel");
}

} // namespace

QByteArray WithRecentlyUsedEntry(const QByteArray &xbel, const QString &path, const QDateTime &now)
{
    Node document;
    if (xbel.trimmed().isEmpty()) {
        Node *root = document.ChildOrNew(QStringLiteral("xbel"));
        root->Set(QStringLiteral("version"), QStringLiteral("1.0"));
    } else if (!Parse(xbel, document)) {
        return {};
    }
    Node *root = nullptr;
    for (const auto &child : document.children)
        if (child->type == QXmlStreamReader::StartElement)
            root = child.get();
    if (!root || root->name != QStringLiteral("xbel"))
        return {};
    // The entry's elements take the prefixes GLib declares for the bookmark format's namespaces; a list
    // that gives those prefixes to something else is left alone.
    for (const auto &[prefix, uri] : {std::pair{QStringLiteral("xmlns:bookmark"), kBookmarkNamespace},
                                      std::pair{QStringLiteral("xmlns:mime"), kMimeNamespace}}) {
        if (!root->attributes.hasAttribute(prefix))
            root->Set(prefix, uri);
        else if (root->attributes.value(prefix) != uri)
            return {};
    }

    const QString href = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QString time = IsoTime(now);
    Node *bookmark = root->ChildOrNew(QStringLiteral("bookmark"), QStringLiteral("href"), href);
    if (!bookmark->attributes.hasAttribute(QStringLiteral("added")))
        bookmark->Set(QStringLiteral("added"), time);
    bookmark->Set(QStringLiteral("modified"), time);
    bookmark->Set(QStringLiteral("visited"), time);
    Node *metadata = bookmark->ChildOrNew(QStringLiteral("info"))
                         ->ChildOrNew(QStringLiteral("metadata"), QStringLiteral("owner"), kMetadataOwner);
    metadata->ChildOrNew(QStringLiteral("mime:mime-type"))->Set(QStringLiteral("type"), kMimeType);
    Node *application =
        metadata->ChildOrNew(QStringLiteral("bookmark:applications"))
            ->ChildOrNew(QStringLiteral("bookmark:application"), QStringLiteral("name"), kProgram);
    const int count = application->attributes.value(QStringLiteral("count")).toInt();
    application->Set(QStringLiteral("exec"), kExec);
    application->Set(QStringLiteral("modified"), time);
    application->Set(QStringLiteral("count"), QString::number(count + 1));

    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(2);
    out.writeStartDocument();
    for (const auto &child : document.children)
        if (child->type != QXmlStreamReader::ProcessingInstruction || child->name != QStringLiteral("xml"))
            Write(*child, out);
    out.writeEndDocument();
    return bytes;
}

void AddToRecentlyUsed(DesignDisk &disk, const QString &path)
{
    const QString list = ListPath();
    QFile file(list);
    QByteArray old;
    if (file.exists()) {
        if (file.size() > kMaxListSize || !file.open(QIODevice::ReadOnly))
            return;
        old = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return;
        file.close();
    } else if (!QDir().mkpath(QFileInfo(list).absolutePath())) {
        return;
    }
    const QByteArray updated = WithRecentlyUsedEntry(old, path, QDateTime::currentDateTimeUtc());
    if (!updated.isEmpty())
        disk.Replace(QFile::encodeName(list).toStdString(), updated.toStdString());
}
