/*
 * Lets the user pick a folder from a tree that is filled as it is opened. A node that can be
 * opened holds an empty child until it is expanded; expanding swaps that child for what the disk
 * holds, and collapsing puts it back. An item's path lives in its kPathRole data, so the shown
 * text may differ from it. The dialog resets the tree in exec, opens it at the start path by
 * expanding node after node, and on OK takes the path of the selected item. m_szInitPath therefore
 * has to be set before exec, and m_szSelectPath holds the choice once the dialog is accepted.
 */
#include "project/ui/dir_folder_select.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "geodesy/string_table.h"
#include "platform/ui/dialog_buttons.h"
#include "project/project_session.h"
#include "project/ui/project_message_box.h"
#include "project/ui/qt_text.h"

namespace project::ui {
namespace {

constexpr int kPathRole = Qt::UserRole;

// An empty path becomes "/", which SelectPath relies on when the start path has been cut down to
// nothing.
std::string asFolder(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// Built on first use rather than at program start, when no QApplication exists yet.
QFileIconProvider& icons()
{
    static QFileIconProvider provider;
    return provider;
}

// "/a/b/" and "/a/b" give "b".
QString lastComponent(std::string path)
{
    // QFileInfo gives an empty file name for a path ending in a separator, so the separator is
    // dropped first; the size test keeps "/" whole.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return QFileInfo(qs(path)).fileName();
}

bool isPlaceholder(const QTreeWidgetItem* item)
{
    return item->text(0).isEmpty() && item->data(0, kPathRole).toString().isEmpty();
}

} // namespace

std::vector<std::string> ComputerPlaces()
{
    std::vector<std::string> places{"/", asFolder(utf8(QDir::homePath()))};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const std::string root = asFolder(utf8(volume.rootPath()));
        // The file system's own trees (proc, sys, run, dev and the like) are no place for data.
        static const char* const kSystemTrees[] = {"/proc/", "/sys/", "/dev/", "/run/", "/boot/", "/snap/"};
        bool system = false;
        // The trees end in a separator, so a volume at "/dev/shm/" is skipped while one at
        // "/devices/" is not.
        for (const char* tree : kSystemTrees)
            system = system || root.starts_with(tree);
        // The root volume, and a home folder that is a volume of its own, are in the list from the
        // start; the search keeps them from appearing twice.
        if (system || std::find(places.begin(), places.end(), root) != places.end())
            continue;
        places.push_back(root);
    }
    return places;
}

CDirTreeFolder::CDirTreeFolder(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::itemExpanded, this, &CDirTreeFolder::OnItemExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &CDirTreeFolder::OnItemCollapsed);
    InitTree(true);
}

void CDirTreeFolder::InitTree(bool bDeleteAll)
{
    // clear() deletes the items m_hMyComputer and m_hDesktop point to, so both are set anew below.
    if (bDeleteAll)
        clear();
    m_szDesktopPath = utf8(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    m_hMyComputer = InsertTreeItem(qs(kestrova::strings::k61481), nullptr, true,
                                   icons().icon(QFileIconProvider::Computer));
    m_hDesktop = AddPathItem(asFolder(m_szDesktopPath), nullptr, true);
    m_hDesktop->setIcon(0, icons().icon(QFileIconProvider::Desktop));
}

QTreeWidgetItem* CDirTreeFolder::InsertTreeItem(const QString& text, QTreeWidgetItem* parent, bool bPlaceholder,
                                                const QIcon& icon)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setIcon(0, icon);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    // The tree draws an expander only for an item with children, so this empty child is what lets
    // an unread folder be opened.
    if (bPlaceholder)
        item->addChild(new QTreeWidgetItem(QStringList{QString()}));
    return item;
}

QTreeWidgetItem* CDirTreeFolder::AddPathItem(const std::string& path, QTreeWidgetItem* parent, bool bPlaceholder,
                                             const QString& text)
{
    QFileInfo info(qs(path));
    QString name = text;
    // A path such as "/home/u/Desktop/" has no file name of its own, so the name comes from its
    // absolute path without the separator: "Desktop". For "/" both attempts give nothing and the
    // path itself is shown.
    if (name.isEmpty()) {
        name = info.fileName();
        if (name.isEmpty()) // a folder path ending in a separator
            name = QFileInfo(info.absolutePath()).fileName();
        if (name.isEmpty())
            name = qs(path);
    }
    QTreeWidgetItem* item = InsertTreeItem(name, parent, bPlaceholder, icons().icon(info));
    item->setData(0, kPathRole, qs(path));
    return item;
}

void CDirTreeFolder::FillItem(QTreeWidgetItem* item)
{
    if (item == m_hMyComputer) {
        DeleteChildItems(item, false);
        m_szDriveStrings = ComputerPlaces();
        const std::string home = asFolder(utf8(QDir::homePath()));
        for (const std::string& place : m_szDriveStrings) {
            QString text = qs(place);
            // A volume named "USB" at "/media/x/" is shown as "USB (/media/x/)". A volume without
            // a name reports its root path as display name, which would only repeat the text, so
            // the plain path stays.
            if (place != "/" && place != home) {
                QString label = QStorageInfo(qs(place)).displayName();
                if (!label.isEmpty() && label != text && label + "/" != text)
                    text = label + " (" + qs(place) + ")";
            }
            AddPathItem(place, item, true, text);
        }
        if (m_szDriveStrings.empty())
            item->addChild(new QTreeWidgetItem(QStringList{QString()}));
        return;
    }
    const std::string folder = GetFullPath(item);
    DeleteChildItems(item, false);
    QDir dir(qs(folder));
    const auto filters = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    const auto order = QDir::Name | QDir::IgnoreCase;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | filters, order))
        AddPathItem(asFolder(utf8(entry.absoluteFilePath())), item, true, entry.fileName());
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | filters, order))
        if (IsFileShown(utf8(entry.fileName())))
            AddPathItem(utf8(entry.absoluteFilePath()), item, false, entry.fileName());
    // An empty or unreadable folder gets the empty child back, so it keeps its expander and can be
    // read again later.
    if (item->childCount() == 0)
        item->addChild(new QTreeWidgetItem(QStringList{QString()}));
}

void CDirTreeFolder::DeleteChildItems(QTreeWidgetItem* item, bool bAddPlaceholder)
{
    // takeChildren detaches the items and hands their ownership over, hence the delete. Pointers
    // to items below this one are dead afterwards.
    qDeleteAll(item->takeChildren());
    if (bAddPlaceholder)
        item->addChild(new QTreeWidgetItem(QStringList{QString()}));
}

bool CDirTreeFolder::IsFileShown(const std::string& fileName) const
{
    // The length test comes first because size() - 4 would wrap around for a shorter name. Case
    // counts: "a.exe" is shown, "a.EXE" is not.
    return fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, ".exe") == 0;
}

// Empty means that there is no path: a null item, an empty child or the computer node.
std::string CDirTreeFolder::GetFullPath(QTreeWidgetItem* item) const
{
    if (!item || isPlaceholder(item) || item == m_hMyComputer)
        return {};
    return utf8(item->data(0, kPathRole).toString());
}

QTreeWidgetItem* CDirTreeFolder::FindChildItem(QTreeWidgetItem* parent, const std::string& name) const
{
    // Names match exactly first; a name differing only in case is taken when nothing matches
    // exactly (a start path typed in another case still finds its folder).
    const QString key = qs(name);
    QTreeWidgetItem* caseless = nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (isPlaceholder(child))
            continue;
        // The last part of the stored path is compared, not the shown text, which may carry a
        // volume label.
        const QString text = lastComponent(GetFullPath(child));
        if (text == key)
            return child;
        if (!caseless && text.compare(key, Qt::CaseInsensitive) == 0)
            caseless = child;
    }
    return caseless;
}

// For "/home/u/data" with the places "/" and "/home/u/", both are a beginning of "/home/u/data/";
// the second wins with 8 characters against 1. The rest, "data/", is then walked one name at a
// time. Adding the separator first lets a place match itself and keeps "/home/u/" from matching
// "/home/u2".
bool CDirTreeFolder::SelectPath(const std::string& path)
{
    expandItem(m_hMyComputer);
    // The place that holds the path: the longest of the computer's places it begins with.
    const std::string wanted = asFolder(path);
    QTreeWidgetItem* current = nullptr;
    std::size_t placeLength = 0;
    for (int i = 0; i < m_hMyComputer->childCount(); ++i) {
        const std::string place = GetFullPath(m_hMyComputer->child(i));
        if (!place.empty() && wanted.starts_with(place) && place.size() > placeLength) {
            current = m_hMyComputer->child(i);
            placeLength = place.size();
        }
    }
    if (!current)
        return false;
    // Expanding runs OnItemExpanded at once, so the children are there when FindChildItem searches
    // them. The same holds for each step of the loop.
    expandItem(current);
    std::string rest = wanted.substr(placeLength);
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('/', start);
        std::string element = rest.substr(start, end - start);
        start = end == std::string::npos ? rest.size() : end + 1;
        if (element.empty())
            continue;
        current = FindChildItem(current, element);
        if (!current)
            return false;
        expandItem(current);
    }
    setCurrentItem(current);
    current->setSelected(true);
    return true;
}

void CDirTreeFolder::OnItemExpanded(QTreeWidgetItem* item)
{
    FillItem(item);
}

void CDirTreeFolder::OnItemCollapsed(QTreeWidgetItem* item)
{
    DeleteChildItems(item, true);
}

CDirFolderSelect::CDirFolderSelect(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择文件夹"));
    resize(400, 340);
    auto* layout = new QVBoxLayout(this);
    m_treeFolder = new CDirTreeFolder(this);
    m_treeFolder->setObjectName("folderTree");
    layout->addWidget(m_treeFolder);
    auto* buttons = platform::ui::OkCancelButtons(this, [this] { OnOK(); });
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    layout->addWidget(buttons);
}

int CDirFolderSelect::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDirFolderSelect::OnInitDialog()
{
    m_treeFolder->InitTree(true);
    std::string start = m_szInitPath;
    if (start.empty()) {
        start = utf8(QCoreApplication::applicationDirPath());
    } else {
        // The caller passes a folder with its trailing separator; the tree opens at its parent.
        start.pop_back();
        // "/home/u/a/" opens at "/home/u". For "/data/" the slash left is at 0, and keeping one
        // character gives "/". A start path of "/" is empty by now and stays so.
        std::size_t slash = start.rfind('/');
        if (slash != std::string::npos)
            start = start.substr(0, slash == 0 ? 1 : slash);
    }
    m_treeFolder->SelectPath(start);
}

void CDirFolderSelect::OnOK()
{
    QTreeWidgetItem* item = m_treeFolder->currentItem();
    // An item can be current without being selected, so both are tested before its path is taken.
    if (!item || !item->isSelected()) {
        ShowMessageBox(this, kestrova::strings::k61480, kMessageCaption, MsgButtons::Ok, MsgIcon::None);
        return;
    }
    m_szSelectPath = m_treeFolder->GetFullPath(item);
    accept();
}

} // namespace project::ui
