// The sample graphs both sides build step by step; tests/support/SaveSamples.h
// makes the same calls in the same order.
using System;
using System.Collections.Generic;

public static class Samples
{
    public static float Bits(uint bits)
    {
        return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
    }

    public static UnitData Unit(float x, int unitType, int orginalType, float? energy, string cubeMissionName)
    {
        var u = new UnitData();
        u.x = x;
        u.y = x * 0.5f;
        u.z = -x;
        u.ry = 0.70710677f;
        u.rw = 0.70710677f;
        u.unitType = unitType;
        u.orginalType = orginalType;
        u.energy = energy;
        u.cubeMissionName = cubeMissionName;
        return u;
    }

    public static GameData Rich()
    {
        var s1 = new Slot();
        s1.roomName = "Zindan Kapısı ğüşöçİı ĞÜŞÖÇ";
        s1.playerData = Unit(12.5f, (int)EUnitType.Player, 1, 100f, null);
        var hall = new RoomData();
        for (int i = 0; i < 6; i++) hall.listUnitData.Add(Unit(i, (int)EUnitType.Enemy, i % 3, 30f + i, null));
        hall.listUnitData.Add(Unit(7f, (int)EUnitType.Dwarf, 0, 55.5f, ""));
        s1.dicRoomData.Add("Büyük Salon", hall);
        s1.dicRoomData.Add("Kule", new RoomData());
        var cellar = new RoomData();
        cellar.listUnitData = null;
        s1.dicRoomData.Add("Mahzen", cellar);
        s1.dicRoomData.Remove("Kule");
        var garden = new RoomData();
        garden.listUnitData.Add(Unit(-3.25f, (int)EUnitType.Monster, 1, 8f, null));
        garden.listUnitData.Add(Unit(4f, (int)EUnitType.Monster, 0, null, null));
        garden.listUnitData.RemoveAt(0);
        s1.dicRoomData.Add("Bahçe", garden);
        s1.dicRoomData.Add("Kule", new RoomData());

        var elves = new MissionCubeData();
        elves.cubeMissionLevel = 2;
        elves.count = 5;
        elves.unitType = (int)EUnitType.MyPlayer;
        elves.orginalType = 3;
        for (int i = 0; i < 5; i++)
        {
            var recruit = new MissionCubeUnitData();
            recruit.energy = 10f * i;
            elves.listMissionCubeUnitData.Add(recruit);
        }
        s1.dicMissionCubeData.Add("CubeElf", new MissionCubeData());
        var dwarves = new MissionCubeData();
        dwarves.cubeMissionLevel = 1;
        dwarves.unitType = (int)EUnitType.Dwarf;
        dwarves.listMissionCubeUnitData.Add(new MissionCubeUnitData());
        dwarves.listMissionCubeUnitData.Clear();
        s1.dicMissionCubeData.Add("CubeDwarf", dwarves);
        s1.dicMissionCubeData["CubeElf"] = elves;

        var s2 = new Slot();
        s2.dicMissionCubeData = null;
        s2.dicRoomData.Add("Kule", new RoomData());
        s2.dicRoomData.Remove("Kule");

        var s3 = new Slot();
        s3.roomName = "";
        s3.playerData = Unit(Bits(0x80000000), (int)EUnitType.Player, 0, Bits(0xFFC00000), "x");
        s3.playerData.rx = Bits(0x7F800000);
        s3.playerData.rz = Bits(0xFF800000);
        s3.playerData.rw = Bits(0x00000001);
        s3.playerData.y = Bits(0x7F7FFFFF);
        s3.playerData.gameType = -7;
        s3.dicRoomData = null;

        var g = new GameData();
        g.dicSlot.Add("Slot3", s3);
        g.dicSlot.Add("Slot1", s1);
        g.dicSlot.Remove("Slot3");
        g.dicSlot.Add("Slot2", s2);
        g.dicSlot.Add("Slot3", s3);
        return g;
    }

    public static AdsData Ads()
    {
        var a = new AdsData();
        a.dicAds["lost"] = 1;
        a.dicAds["home"] = 1;
        a.dicAds["lost"] = 2;
        a.dicAds.Remove("home");
        a.dicAds["home"] = 2;
        return a;
    }

    // The bench's save: 3 slots, 50 rooms each, 100 units a room.
    public static GameData Large()
    {
        var g = new GameData();
        for (int s = 1; s <= 3; s++)
        {
            var slot = new Slot();
            slot.roomName = "Room7";
            slot.playerData = Unit(s, (int)EUnitType.Player, 1, 100f, null);
            for (int r = 0; r < 50; r++)
            {
                var room = new RoomData();
                for (int u = 0; u < 100; u++)
                {
                    room.listUnitData.Add(Unit(u * 0.25f, u % 5, u % 3, 50f + u, u % 5 == 4 ? "" : null));
                }
                slot.dicRoomData.Add("Room" + r, room);
            }
            for (int c = 0; c < 4; c++)
            {
                var cube = new MissionCubeData();
                cube.cubeMissionLevel = c;
                cube.count = 3;
                cube.unitType = (int)EUnitType.MyPlayer;
                cube.orginalType = 2;
                for (int k = 0; k < 3; k++)
                {
                    var recruit = new MissionCubeUnitData();
                    recruit.energy = 20f + k;
                    cube.listMissionCubeUnitData.Add(recruit);
                }
                slot.dicMissionCubeData.Add("Cube" + c, cube);
            }
            g.dicSlot.Add("Slot" + s, slot);
        }
        return g;
    }
}
