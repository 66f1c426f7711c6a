#include "records/crmdlg.h"
#include <gtest/gtest.h>
TEST(CrmDlg, Opens) { CCRMDlg dlg; EXPECT_EQ(dlg.TemplateId(), 137); }
