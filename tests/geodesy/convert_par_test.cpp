/*
 * Pins the default values of a parameter set, its survival through assignment and copying inside a
 * CoordPar, and the order and contents of the ellipsoid table. The two tests share no state.
 */
#include "geodesy/convert_par.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ConvertParTest, DefaultsAndCopyThroughCoordPar)
{
    ConvertPar par;
    EXPECT_TRUE(par.szSysName.empty() && par.szDatumName.empty() && par.szConF.empty());
    InitCoordSystemDefaults(par);
    EXPECT_EQ(par.szSysName, "北京54坐标系统");
    EXPECT_EQ(par.szDatumName, "北京-54");
    EXPECT_EQ(par.dDa, 6378245.0);
    EXPECT_EQ(par.dDf, 298.3);
    EXPECT_EQ(par.dTy, 500000.0);
    EXPECT_EQ(par.dTK, 1.0);
    EXPECT_EQ(par.dTLon1, 1.0);
    EXPECT_EQ(par.dTLon2, 2.0);
    EXPECT_EQ(par.dTLat1, 1.0);
    EXPECT_EQ(par.dTLat2, 2.0);
    // Both scales are neutral: dFourK is a plain factor, so 1 changes nothing, while dSevenK is in
    // parts per million on top of 1, so its neutral value is 0.
    EXPECT_EQ(par.dFourK, 1.0);
    EXPECT_EQ(par.dSevenK, 0.0);

    par.szConF = "/data/工程/控制点.cot";
    par.dNiheA5 = 1.5e-9;
    par.nUseSeven = 1;
    CoordPar set;
    // Non-default outer fields, so that the later reset has something visible to clear.
    set.nReserved2 = 7;
    set.szReserved = "x";
    set.convertPar = par;
    CoordPar copied(set);
    EXPECT_EQ(copied, set);
    ConvertPar back = copied.convertPar;
    EXPECT_EQ(back, par);

    InitCoordParDefaults(copied);
    EXPECT_EQ(copied.nReserved2, 0);
    EXPECT_TRUE(copied.szReserved.empty());
    ConvertPar defaults;
    InitCoordSystemDefaults(defaults);
    EXPECT_EQ(copied.convertPar, defaults);
}

TEST(ConvertParTest, EllipsoidTable)
{
    const std::vector<EllipseData> table = EllipsoidTable();
    // Must stop the test on a mismatch, because the rows below are read by fixed index up to 45.
    ASSERT_EQ(table.size(), 46u);
    EXPECT_EQ(table[0].szName, "北京-54");
    EXPECT_EQ(table[2].szName, "国家-80");
    EXPECT_EQ(table[45].szName, "用户自定义");
    EXPECT_EQ(table[45].dA, 6378245.0);
    EXPECT_EQ(table[1].dInvF, 298.257222101);
    EXPECT_EQ(table[10].szName, "bessel-1841");
    EXPECT_EQ(table[39].dInvF, 191.0);
    for (const EllipseData& row : table) {
        EXPECT_EQ(row.dReserved, 0.0);
        // An infinite inverse flattening, a sphere, would fail here.
        EXPECT_TRUE(std::isfinite(row.dInvF) && row.dInvF > 100.0) << row.szName;
    }
    // Plessis from its axes a = 6376523 m, b = 6355863 m.
    EXPECT_NEAR(table[41].dA * (1.0 - 1.0 / table[41].dInvF), 6355863.0, 1e-6);
}
