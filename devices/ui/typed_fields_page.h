#pragma once
// A settings page with typed numbers: before its sheet takes the page on OK, the page checks them
// and shows the refusal naming the first bad field, so the sheet stays open and nothing is stored.
class TypedFieldsPage {
public:
    virtual ~TypedFieldsPage() = default;
    virtual bool TypedNumbersAccepted() = 0;
};
