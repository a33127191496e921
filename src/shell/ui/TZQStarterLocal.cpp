/*
 * Keeps the profiles of the local setup in one settings file, zqc.ini in the program folder, and
 * opens the main window once a user has logged on. Reading and writing a profile, the user list
 * and its read problem all go through one ProfileStore, which is made anew whenever the folder's
 * path changes. OpenMainForm loads the profile before the window gets it and renews the exit hook
 * only after that load. It then hands the shown window to the application owner and hides the
 * logon window.
 */
#include "shell/ui/TZQStarterLocal.h"

#include "platform/KeyboardLayoutProvider.h"
#include "settings/DataMod.h"
#include "settings/FontValue.h"
#include "settings/Profile.h"
#include "settings/Settings.h"
#include "shell/ApplicationOwner.h"
#include "shell/CourseFolders.h"
#include "shell/ProfileStore.h"
#include "shell/ui/ProfileFm.h"
#include "shell/ui/SessionEnd.h"
#include "shell/ui/TFmLogon.h"
#include "shell/ui/TZQMainFm.h"

#include <QDialog>
#include <memory>

TZQStarterLocal::TZQStarterLocal(QObject* AOwner, std::unique_ptr<KeyboardLayoutProvider> provider)
    : TZQStarterBase(AOwner, std::move(provider)) {}

TZQStarterLocal::~TZQStarterLocal() = default;

QString TZQStarterLocal::storagePath() const {
    return Settings->AppDir + QStringLiteral("zqc.ini");
}

ProfileStore& TZQStarterLocal::store() {
    // A store made for an earlier folder is replaced once Settings->AppDir points elsewhere.
    // Otherwise the same store is reused, so each call sees what the previous one left.
    if (!m_store || m_store->path() != storagePath()) m_store = std::make_unique<ProfileStore>(storagePath());
    return *m_store;
}

QStringList TZQStarterLocal::userNames() {
    return store().userNames();
}

QString TZQStarterLocal::userListProblem() {
    return store().readProblem();
}

void TZQStarterLocal::LoadProfileSection(TProfile* Sender, const QString& Name) {
    store().load(*Sender, Name);
}

void TZQStarterLocal::SaveProfileSection(TProfile* Sender, const QString& Name) {
    store().save(*Sender, Name);
}

void TZQStarterLocal::OpenMainForm(TProfile* AProfile) {
    // Held here until it is shown: a failure on the way frees it unseen.
    auto mainForm = std::make_unique<TZQMainFm>();
    mainForm->SetKeyboardAgent(KeyboardAgent());
    // The data module is made on the first opening only; later openings reuse it.
    if (!DataMod) applicationOwner().adopt(DataMod = new TDataMod(), &DataMod);
    // The load runs before SetProfile, so the window receives a filled profile.
    AProfile->Load();
    mainForm->SetProfile(AProfile);
    // From now on a lost display saves the profile: its save needs what the load just set up.
    SessionEnd::renewExitHook();
    QFont font = mainForm->font();
    font.setFamily(Settings->FontName);
    mainForm->setFont(font);
    mainForm->show();
    // Ownership passes to the application owner only after show returned. Anything that throws
    // before this frees the window through the unique_ptr.
    TZQMainFm* shown = applicationOwner().adopt(mainForm.release());
    // There may be no logon window. When there is one, it is hidden, not closed.
    if (FmLogon) FmLogon->hide();
    shown->activateWindow();
}

int TZQStarterLocal::EditNewProfile(TProfile* AProfile, std::function<bool()> acceptStep) {
    auto editor = std::make_unique<TProfileFm>();
    editor->SetKeyboardAgent(KeyboardAgent());
    // The profile is bound to this starter's storage before the editor can accept or save it.
    // EditNew's result is passed on unchanged.
    bindStorage(AProfile);
    editor->SetCourseList(courseFolderNames(Settings->AppDir));
    // This editor keeps the font of its own description.
    return editor->EditNew(AProfile, std::move(acceptStep));
}
