#pragma once
// The folder reports' registration, by concern.

namespace vuk::folderreports {

void registerDialogs();  // the seven report dialogs
void registerPending();  // rcarpend, rcarpenh, pcarcerr
void registerShipped();  // pcarcum, pcaexeb, pcexprein
void registerGoods();    // pmerimpp
void registerByType();   // pvrextc, pmovvcarpeta

}  // namespace vuk::folderreports
