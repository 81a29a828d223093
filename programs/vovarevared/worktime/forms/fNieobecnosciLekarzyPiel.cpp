/*
 * Adds publishing to the absence list of one person: four menu commands send the current absence
 * to either of two outside portals or withdraw it from there. The constructor builds the
 * publishing module on the page's own data module and ties each command to one of its calls.
 * StanyWariantu turns the current row into the form states WPORTALU and ZNANYLEKARZ, which decide
 * the commands offered and whether the editor is open. After a command the list is loaded again,
 * so those states follow the stored data.
 */
#include "fNieobecnosciLekarzyPiel.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dCzasPracy.h"
#include "dPublikacjaPortali.h"
#include "dSystem.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// The editor of an absence announced outside stays locked until it is
// withdrawn.
constexpr const char* kStanyEdytora = "[FORM]\nJESTOSOBA\nJESTNIEOBECNOSC\n!WPORTALU\n!ZNANYLEKARZ\n[USER]\nEDIT";

} // namespace

TfrmNieobecnosciLekarzyPiel::TfrmNieobecnosciLekarzyPiel(QWidget* parent)
    : TfrmNieobecnosciTemplate(parent, kStanyEdytora)
{
    setObjectName("frmNieobecnosciLekarzyPiel");
    setWindowTitle(QStringLiteral("Nieobecności"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "GRAFIKI");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    if (TQelProgram* program = TQelProgram::Current())
        WPortalu = program->WPortalu();
    // Must exist before a command runs or InstalacjaWariantu and UstawZnanyLekarz are called,
    // since they all use it unchecked.
    publikacja_ = std::make_unique<TdmPublikacjaPortali>(*dmSystem(), dm_.get());

    TQelActionList* lista = ActionList();
    auto akcja = [&](const char* tytul, const char* nazwa, const char* stany,
                     std::function<bool(TdmPublikacjaPortali&, std::int64_t)> krok) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        // A command of its own outside any transaction: each confirmed step
        // is written at once; the list shows what the portals hold after it,
        // also when it stopped part-way.
        a->OnExecute = [this, krok](TQelAction&) {
            // The key is read before the step, so the reload gets the same absence whether the
            // step returns or throws; an exception still reaches the caller after the reload.
            const std::int64_t klucz = BiezacaNieobecnosc();
            try {
                krok(*publikacja_, klucz);
            } catch (...) {
                OtworzDane(klucz);
                throw;
            }
            OtworzDane(klucz);
        };
        // Skipping the three letters of "act" gives the button's name: "actDoPortalu" becomes
        // "btDoPortalu", which InstalacjaWariantu looks up. A new action's name needs that prefix.
        Przycisk(a, (std::string("bt") + (nazwa + 3)).c_str());
        return a;
    };
    // Within each pair the lists differ only in the negated portal state, so export and withdrawal
    // to the same portal exclude each other.
    const char* doPortalu = "[FORM]\n!EDIT\nJESTOSOBA\nJESTNIEOBECNOSC\n!WORKING\n!JESTROZLICZENIE\n!WPORTALU\n[USER]\nEDIT";
    const char* zPortalu = "[FORM]\n!EDIT\nJESTOSOBA\nJESTNIEOBECNOSC\n!WORKING\n!JESTROZLICZENIE\nWPORTALU\n[USER]\nEDIT";
    const char* doZNL = "[FORM]\n!EDIT\nJESTOSOBA\nJESTNIEOBECNOSC\n!WORKING\n!JESTROZLICZENIE\n!ZNANYLEKARZ\n[USER]\nEDIT";
    const char* zZNL = "[FORM]\n!EDIT\nJESTOSOBA\nJESTNIEOBECNOSC\n!WORKING\n!JESTROZLICZENIE\nZNANYLEKARZ\n[USER]\nEDIT";
    actDoPortalu = akcja("Eksportuj nieobecność do portalu telemedycznego", "actDoPortalu", doPortalu,
                         [](TdmPublikacjaPortali& p, std::int64_t k) { return p.NieobecnoscDoPortalu(k); });
    actZPortalu = akcja("Usuń nieobecność z portalu telemedycznego", "actZPortalu", zPortalu,
                        [](TdmPublikacjaPortali& p, std::int64_t k) { return p.NieobecnoscZPortalu(k); });
    // Captures the form because the type's description is read from the current row when the
    // command runs, not when it is built.
    actDo_ZNL = akcja("Eksportuj nieobecność do Znanego Lekarza", "actDo_ZNL", doZNL,
                      [this](TdmPublikacjaPortali& p, std::int64_t k) {
                          return p.NieobecnoscDoZNL(k, TrimmedText(dm_->Nieobecnosci, "OPIS_TYPU"));
                      });
    actZ_ZNL = akcja("Usuń nieobecność ze Znanego Lekarza", "actZ_ZNL", zZNL,
                     [](TdmPublikacjaPortali& p, std::int64_t k) { return p.NieobecnoscZZNL(k); });
    przyciski_->addStretch(1);
}

// The module holds on to dm_, so it goes first, while dm_ still exists.
TfrmNieobecnosciLekarzyPiel::~TfrmNieobecnosciLekarzyPiel() { publikacja_.reset(); }

void TfrmNieobecnosciLekarzyPiel::InstalacjaWariantu()
{
    // The action and its menu button are hidden separately, and the module gets the same flag, so
    // a WPortalu changed after construction still counts here.
    actDoPortalu->setVisible(WPortalu);
    actZPortalu->setVisible(WPortalu);
    for (const char* nazwa : {"btDoPortalu", "btZPortalu"})
        if (auto* b = menuBoczne_->findChild<QPushButton*>(nazwa))
            b->setVisible(WPortalu);
    publikacja_->WPortalu = WPortalu;
    if (kluczOsoby_ <= 0) {
        menuBoczne_->hide();
        if (CloseButton())
            CloseButton()->hide();
    }
}

void TfrmNieobecnosciLekarzyPiel::SetKluczOsoby(std::int64_t klucz)
{
    // The side menu hidden at installation for want of a person returns once a key above 0 is set.
    TfrmNieobecnosciTemplate::SetKluczOsoby(klucz);
    menuBoczne_->setVisible(klucz > 0);
}

void TfrmNieobecnosciLekarzyPiel::UstawZnanyLekarz(TdmZnanyLekarz* znl)
{
    publikacja_->ZnanyLekarz = znl;
}

void TfrmNieobecnosciLekarzyPiel::StanyWariantu()
{
    TQelClientDataSet& ds = dm_->Nieobecnosci;
    // Fields are read only from an open, non-empty list; otherwise both states are false. A row
    // with WPORTALU 1 and blank ZL_BREAKS offers withdrawal from the first portal and export to
    // the second.
    const bool jest = ds.Active() && !ds.IsEmpty();
    SetFormState("WPORTALU", jest && FieldInt(ds, "WPORTALU") > 0);
    SetFormState("ZNANYLEKARZ", jest && !TrimmedText(ds, "ZL_BREAKS").empty());
}

void ZarejestrujNieobecnosciLekarzyPiel()
{
    // The check makes a repeated call harmless: the name is registered once.
    if (!FormFactoryRegistered("TfrmNieobecnosciLekarzyPiel"))
        RegisterFormFactory("TfrmNieobecnosciLekarzyPiel", [] { return new TfrmNieobecnosciLekarzyPiel(); });
}

} // namespace qel
