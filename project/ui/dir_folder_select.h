#pragma once
// A small dialog in which the user picks a folder from a tree of the computer and the desktop. The
// computer's children are the places a Linux machine keeps files in: the root of the file system,
// the user's home and the mounted volumes. The tree reads a folder only when it is expanded and
// forgets it when it is collapsed, so re-expanding shows the disk as it is then.
//
// Paths of folders end in a separator; a file the tree shows (IsFileShown) has none.
#include <QDialog>
#include <QTreeWidget>
#include <string>
#include <vector>

namespace project::ui {

class CDirTreeFolder : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDirTreeFolder(QWidget* parent = nullptr);

    void InitTree(bool bDeleteAll);
    // Expands the tree along the path and selects its last element; false when an element is
    // missing (what was expanded stays expanded, nothing is selected).
    bool SelectPath(const std::string& path);
    std::string GetFullPath(QTreeWidgetItem* item) const;
    QTreeWidgetItem* FindChildItem(QTreeWidgetItem* parent, const std::string& name) const;
    void FillItem(QTreeWidgetItem* item);
    void DeleteChildItems(QTreeWidgetItem* item, bool bAddPlaceholder);
    // Which files appear besides folders.
    virtual bool IsFileShown(const std::string& fileName) const;

    QTreeWidgetItem* m_hMyComputer = nullptr;
    QTreeWidgetItem* m_hDesktop = nullptr;
    std::string m_szDesktopPath;
    // The computer's places, in list order: "/", the home folder, the mounted volumes.
    std::vector<std::string> m_szDriveStrings;

private:
    QTreeWidgetItem* AddPathItem(const std::string& path, QTreeWidgetItem* parent, bool bPlaceholder,
                                 const QString& text = {});
    QTreeWidgetItem* InsertTreeItem(const QString& text, QTreeWidgetItem* parent, bool bPlaceholder,
                                    const QIcon& icon);
    void OnItemExpanded(QTreeWidgetItem* item);
    void OnItemCollapsed(QTreeWidgetItem* item);
};

class CDirFolderSelect : public QDialog {
    Q_OBJECT
public:
    explicit CDirFolderSelect(QWidget* parent = nullptr);

    std::string m_szInitPath;
    std::string m_szSelectPath;
    CDirTreeFolder* m_treeFolder;

    int exec() override;
    void OnInitDialog();

private:
    void OnOK();
};

// The places of this machine that the tree lists under the computer.
std::vector<std::string> ComputerPlaces();

} // namespace project::ui
