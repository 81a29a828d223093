#pragma once
// "Numeracja ksiąg": the register-book counters of one year, per kind and
// unit; a counter corrected by hand or set from its register ("Z
// ewidencji"), stored at "Zapisz". Rows are never added or deleted here.
#include "QelForms.h"

#include <memory>

namespace qel {

class TdmNumeryKsiag;
class TQelComboBox;
class TQelDBGrid;

class TfrmNumeryKsiag : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmNumeryKsiag(QWidget* parent = nullptr);
    ~TfrmNumeryKsiag() override;
    void Install() override;
    void CheckClose() override;

protected:
    void ActionListQelTestForm() override;

private:
    int Rok() const;
    void OtworzRok();

    std::unique_ptr<TdmNumeryKsiag> dm_;
    TQelComboBox* rok_ = nullptr;
    TQelDBGrid* grid_ = nullptr;
};

void ZarejestrujNumeryKsiag();

} // namespace qel
