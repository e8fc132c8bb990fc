#pragma once

// The pop-ups open over one view: message boxes and dialogs, the latest on
// top. C++ asks for a pop-up by adding its host here; the layer's skin shows
// each one with the skin the host names, modal or not, and takes it away when
// the host closes. A host is any QObject with a skin; the layer owns the hosts
// it holds and deletes each one after it has closed.

#include <QAbstractListModel>
#include <QPointer>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace controls {

class PopUpLayer : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool hasModal READ hasModal NOTIFY countChanged)
    // The size of the view the layer covers, as its skin reports it.
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewSizeChanged)

public:
    enum Role { HostRole = Qt::UserRole + 1, SkinRole, ModalRole };
    Q_ENUM(Role)

    explicit PopUpLayer(QObject *parent = nullptr);
    ~PopUpLayer() override;

    // The layer over the application's main view, where message boxes open.
    static PopUpLayer *main();
    static void setMain(PopUpLayer *layer);

    // Shows `host` with the QML component at `skin`, which must declare
    // `required property <HostType> host`. The layer takes ownership.
    void open(std::unique_ptr<QObject> host, const QUrl &skin, bool modal = true);
    // Takes the pop-up of `host` away; the host is deleted later. Unknown hosts are ignored.
    void close(QObject *host);
    // Takes every pop-up away, the latest first, as if each were closed in turn.
    void closeAll();
    // Puts the pop-up of `host` over all the others. Unknown hosts are ignored.
    void bringToFront(QObject *host);
    bool isOpen(const QObject *host) const;
    bool hasModal() const;
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    // A pop-up's host has been taken off the screen (just before it is deleted).
    void closed(QObject *host);
    // The view changed size: the window was resized or the tablet turned.
    void viewSizeChanged();

private:
    struct Entry
    {
        std::unique_ptr<QObject> host;
        QUrl skin;
        bool modal = true;
    };
    std::vector<Entry> m_entries;
    QSizeF m_viewSize;
};

} // namespace controls
