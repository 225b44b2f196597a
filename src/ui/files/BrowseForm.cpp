#include "ui/files/BrowseForm.h"

#include "base/FileChooserRules.h"
#include "base/OperatorPrompt.h"
#include "ui/common/WindowPlacement.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString Root = QStringLiteral("/");

// Where the next chooser opens: the folder the last one showed, as the current folder of the
// chooser is shared by every use within one run of the program.
QString& lastFolder()
{
    // Set from the working directory on the first call and afterwards written through the returned
    // reference by showFolder, so a chooser that ends in Cancel moves it too.
    static QString folder = QDir::currentPath();
    return folder;
}

// Takes the first candidate that passes, in the order given, so a remembered folder that has
// become unusable falls through to the next one. The result is absolute and cleaned:
// "/data/../logs/" comes back as "/logs".
QString firstUsableFolder(const QStringList& candidates)
{
    for (const QString& c : candidates)
        if (!c.isEmpty() && FileChooserRules::isUsableFolder(c))
            return QDir::cleanPath(QDir(c).absolutePath());
    return Root;
}

QLabel* captionFor(const QString& text, QWidget* buddy)
{
    // Created without a parent; the layout it is added to gives it one.
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// A one-column list of the names in a file system model: long names are shortened in the middle
// to the width there is, folders do not unfold in place.
QTreeView* nameList(QFileSystemModel* model)
{
    auto* list = new QTreeView;
    list->setModel(model);
    // Column 0 is the name; size, type and date follow from 1. The model has to be set before this
    // loop, as the view has no columns to hide until then.
    for (int column = 1; column < model->columnCount(); ++column)
        list->setColumnHidden(column, true);
    list->header()->hide();
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setExpandsOnDoubleClick(false);
    list->setTextElideMode(Qt::ElideMiddle);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QFrame* panel()
{
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

}

BrowseForm::BrowseForm(OperatorPrompt& prompt, QWidget* parent, const QString& startFolder)
    : QDialog(parent), prompt_(prompt)
{
    setObjectName(QStringLiteral("BrowseForm"));
    setWindowTitle(QStringLiteral("Browse"));
    // The order matters: buildLayout creates the models and the drive box, listVolumes fills the
    // box, and showFolder uses both.
    buildLayout();
    listVolumes();
    // The caller's folder comes first, then the last one shown. An empty startFolder is skipped,
    // and the root is used when none of the four will do.
    showFolder(firstUsableFolder({startFolder, lastFolder(), QDir::currentPath(), QDir::homePath()}));
}

QString BrowseForm::choose(OperatorPrompt& prompt, QWidget* parent, const QString& caption)
{
    BrowseForm form(prompt, parent);
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    WindowPlacement::centreWithThirdAbove(form);
    form.exec();
    // This is the path kept by BrowseForm, whose result() hides the accept or reject code of
    // QDialog. The return value of exec() is dropped because an empty path already says that
    // nothing was chosen.
    return form.result();
}

void BrowseForm::buildLayout()
{
    pattern_ = new QLineEdit(QStringLiteral("*.*"));
    pattern_->setObjectName(QStringLiteral("Text1"));
    pattern_->setAccessibleName(QStringLiteral("Search File"));
    pattern_->installEventFilter(this);
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("Text2"));
    name_->setAccessibleName(QStringLiteral("File Name"));

    files_ = new QFileSystemModel(this);
    files_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    files_->setNameFilterDisables(false);
    files_->setNameFilters(FileChooserRules::namePatterns(pattern_->text()));
    files_->setReadOnly(true);
    fileList_ = nameList(files_);
    fileList_->setObjectName(QStringLiteral("File1"));
    fileList_->setAccessibleName(QStringLiteral("Select File"));
    fileList_->installEventFilter(this);

    drives_ = new QComboBox;
    drives_->setObjectName(QStringLiteral("Drive1"));
    drives_->setAccessibleName(QStringLiteral("Drive"));
    path_ = new QLabel;
    path_->setObjectName(QStringLiteral("Label4"));
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path_->setMinimumWidth(1);  // the path is shortened to the width it has; the full path is its tip
    path_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    path_->installEventFilter(this);

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDot);  // ".." leads up
    folders_->setReadOnly(true);
    folderList_ = nameList(folders_);
    folderList_->setObjectName(QStringLiteral("Dir1"));
    folderList_->setAccessibleName(QStringLiteral("Folders"));

    auto* ok = new QPushButton(QStringLiteral("O.K"));
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setAutoDefault(false);

    QFrame* fileSide = panel();
    auto* fileGrid = new QVBoxLayout(fileSide);
    fileGrid->addWidget(captionFor(QStringLiteral("Search File:"), pattern_));
    fileGrid->addWidget(pattern_);
    fileGrid->addWidget(captionFor(QStringLiteral("File Name:"), name_));
    fileGrid->addWidget(name_);
    fileGrid->addWidget(captionFor(QStringLiteral("Select File:"), fileList_));
    fileGrid->addWidget(fileList_, 1);

    QFrame* folderSide = panel();
    auto* folderGrid = new QVBoxLayout(folderSide);
    folderGrid->addWidget(captionFor(QStringLiteral("Drive:"), drives_));
    folderGrid->addWidget(drives_);
    folderGrid->addWidget(captionFor(QStringLiteral("Folder:"), folderList_));
    folderGrid->addWidget(path_);
    folderGrid->addWidget(folderList_, 1);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);

    auto* grid = new QGridLayout(this);
    // The two sides share the width equally, whatever their contents would ask for.
    for (QFrame* side : {fileSide, folderSide})
        side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(fileSide, 0, 0);
    grid->addWidget(folderSide, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    resize(600, 400);

    setTabOrder(pattern_, name_);
    setTabOrder(name_, fileList_);
    setTabOrder(fileList_, drives_);
    setTabOrder(drives_, folderList_);
    setTabOrder(folderList_, ok);
    setTabOrder(ok, cancel);

    connect(pattern_, &QLineEdit::textEdited, this, &BrowseForm::filterBySearchPattern);
    connect(name_, &QLineEdit::textEdited, this, &BrowseForm::filterByTypedName);
    connect(fileList_, &QTreeView::clicked, this, &BrowseForm::takeFileName);
    connect(fileList_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        // Moving through the list with the keys is choosing too; a list that follows the name box is not.
        if (fileList_->hasFocus())
            takeFileName(index);
    });
    connect(fileList_, &QTreeView::activated, this, [this](const QModelIndex& index) {
        takeFileName(index);
        acceptChoice();
    });
    connect(folderList_, &QTreeView::activated, this, &BrowseForm::openFolder);
    folderList_->installEventFilter(this);
    connect(drives_, &QComboBox::activated, this, &BrowseForm::chooseVolume);
    connect(files_, &QFileSystemModel::directoryLoaded, this, &BrowseForm::selectTypedName);
    connect(files_, &QFileSystemModel::rowsInserted, this, &BrowseForm::selectTypedName);
    connect(ok, &QPushButton::clicked, this, &BrowseForm::acceptChoice);
    connect(cancel, &QPushButton::clicked, this, [this] {
        result_.clear();
        reject();
    });
}

void BrowseForm::listVolumes()
{
    drives_->clear();
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& v : volumes) {
        if (!v.isValid() || !v.isReady())
            continue;
        const QString root = v.rootPath();
        // A volume "DATA" mounted at "/media/usb" reads "/media/usb  [DATA]". The bare root goes
        // in as item data, which is what the lookups compare and open.
        const QString label = v.name().isEmpty() ? root : root + QStringLiteral("  [") + v.name() + QLatin1Char(']');
        drives_->addItem(label, root);
    }
}

// Moves the drive box to the volume that holds the path. A root the box does not list, such as one
// mounted after listVolumes ran, is appended so that the box can still show it.
void BrowseForm::selectVolumeOf(const QString& path)
{
    const QString root = QStorageInfo(path).isValid() ? QStorageInfo(path).rootPath() : Root;
    int index = drives_->findData(root);
    if (index < 0) {
        drives_->addItem(root, root);
        index = drives_->count() - 1;
    }
    drives_->setCurrentIndex(index);
}

void BrowseForm::chooseVolume(int index)
{
    // The box already shows the new volume at this point, so a refusal has to set it back as well
    // as leave the folder alone.
    const QString root = drives_->itemData(index).toString();
    if (FileChooserRules::isUsableFolder(root)) {
        showFolder(root);
        return;
    }
    // A volume that cannot be read: back to the one of the folder shown, else to the root.
    if (FileChooserRules::isUsableFolder(folder_))
        selectVolumeOf(folder_);
    else
        showFolder(Root);
}

void BrowseForm::showFolder(const QString& path)
{
    // Set first, because the steps below read folder_ rather than the argument.
    folder_ = QDir::cleanPath(path);
    lastFolder() = folder_;
    // setRootPath makes the model load and watch the folder and returns its index; the view needs
    // that index as its root, or it would go on listing the earlier folder.
    folderList_->setRootIndex(folders_->setRootPath(folder_));
    fileList_->setRootIndex(files_->setRootPath(folder_));
    selectVolumeOf(folder_);
    showPath();
    selectTypedName();
}

void BrowseForm::openFolder(const QModelIndex& index)
{
    // Cleaning resolves the ".." row: in "/home/user" its path "/home/user/.." becomes "/home". A
    // folder that cannot be used leaves the view where it is.
    const QString path = QDir::cleanPath(folders_->filePath(index));
    if (FileChooserRules::isUsableFolder(path))
        showFolder(path);
}

void BrowseForm::showPath()
{
    path_->setToolTip(folder_);
    path_->setAccessibleDescription(folder_);
    path_->setText(path_->fontMetrics().elidedText(folder_, Qt::ElideMiddle, path_->width()));
}

void BrowseForm::filterBySearchPattern()
{
    files_->setNameFilters(FileChooserRules::namePatterns(pattern_->text()));
}

void BrowseForm::filterByTypedName()
{
    // Replaces the search pattern's filter, as the model holds one set of filters. Whichever box
    // was edited last decides what is listed, and the other box keeps its text.
    files_->setNameFilters(FileChooserRules::namesStartingWith(name_->text()));
    selectTypedName();
}

void BrowseForm::takeFileName(const QModelIndex& index)
{
    // An invalid index, as from an empty list, leaves the typed name alone.
    if (index.isValid())
        name_->setText(files_->fileName(index));
}

// Marks the row whose name equals the text in the name box. Text that is not a plain file name, or
// has no row yet, leaves the selection as it was.
void BrowseForm::selectTypedName()
{
    const QString name = name_->text();
    if (!FileChooserRules::isPlainFileName(name))
        return;
    const QModelIndex index = files_->index(FileChooserRules::joinFolderAndName(folder_, name));
    // The row must lie directly in the folder shown, since the model also knows entries of other
    // folders that this view does not list.
    if (index.isValid() && index.parent() == fileList_->rootIndex())
        fileList_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void BrowseForm::acceptChoice()
{
    // The name box decides, not the selected row, so a file that is not in the list can be named
    // too. An illegal name keeps the window open for another try.
    const FileChooserRules::Choice choice = FileChooserRules::chooseFile(folder_, name_->text());
    result_ = choice.path;
    if (choice.outcome == FileChooserRules::Choice::Outcome::Illegal) {
        prompt_.ask(QStringLiteral("File Name is Ilegal"), PromptIcon::Information, PromptButtons::Ok, windowTitle());
        return;
    }
    accept();
}

void BrowseForm::deleteSelectedFile()
{
    const QModelIndex index = fileList_->currentIndex();
    // A row can be current without being selected. Delete acts only on a row that is visibly
    // marked.
    if (!index.isValid() || !fileList_->selectionModel()->isSelected(index))
        return;
    // Read before the question is asked: the model follows the disk, and a plain index is not kept
    // up to date when rows change.
    const QString name = files_->fileName(index);
    if (prompt_.ask(QStringLiteral("Delete Selected File?"), PromptIcon::Question, PromptButtons::YesNo, windowTitle())
        != PromptAnswer::Yes)
        return;
    // The row is not removed here; the model watches the folder and drops it by itself.
    QFile::remove(FileChooserRules::joinFolderAndName(folder_, name));
}

bool BrowseForm::eventFilter(QObject* watched, QEvent* event)
{
    // The path is shortened to the width the label gets, which is known only once it has it.
    if (watched == path_ && event->type() == QEvent::Resize)
        showPath();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == fileList_ && key == Qt::Key_Delete) {
        deleteSelectedFile();
        return true;
    }
    // Enter in the pattern box applies the pattern; passed on, it would press "O.K" and close.
    if (watched == pattern_ && enter) {
        filterBySearchPattern();
        return true;
    }
    // Enter in a list acts on that list only; passed on, it would also press the default button.
    if (watched == fileList_ && enter) {
        takeFileName(fileList_->currentIndex());
        acceptChoice();
        return true;
    }
    if (watched == folderList_ && enter) {
        openFolder(folderList_->currentIndex());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
