// The .NET side of the save format tests: BinaryFormatter writes, reads and
// times the records. Commands run in order in one process:
//   samples DIR           write rich.dat, ads.dat (each with its .txt) and large.dat
//   describe IN OUT       read IN, write its description (or "error: ...") to OUT
//   serve IN              read IN, then answer "write" and "read" lines on standard
//                         input with the time of one such run, until "quit"
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class Peer
{
    static readonly UTF8Encoding Utf8 = new UTF8Encoding(false);

    static void Write(string path, object root, bool described)
    {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, root);
        if (described) File.WriteAllText(Path.ChangeExtension(path, ".txt"), Describe.Of(root), Utf8);
    }

    static object Read(string path)
    {
        using (var f = File.OpenRead(path)) return new BinaryFormatter().Deserialize(f);
    }

    // One write or read a request, so that the caller can interleave its own.
    static void Serve(string path)
    {
        var root = Read(path);
        var bytes = File.ReadAllBytes(path);
        var formatter = new BinaryFormatter();
        var buffer = new MemoryStream(bytes.Length * 2);
        string line;
        while ((line = Console.ReadLine()) != null && line != "quit")
        {
            var clock = Stopwatch.StartNew();
            if (line == "write")
            {
                buffer.SetLength(0);
                formatter.Serialize(buffer, root);
            }
            else
            {
                formatter.Deserialize(new MemoryStream(bytes));
            }
            Console.WriteLine((clock.Elapsed.TotalMilliseconds * 1e6).ToString("F0"));
            Console.Out.Flush();
        }
    }

    public static int Main(string[] args)
    {
        for (int i = 0; i < args.Length; i++)
        {
            switch (args[i])
            {
                case "samples":
                    var dir = args[++i];
                    Write(Path.Combine(dir, "rich.dat"), Samples.Rich(), true);
                    Write(Path.Combine(dir, "ads.dat"), Samples.Ads(), true);
                    Write(Path.Combine(dir, "large.dat"), Samples.Large(), false);
                    break;
                case "describe":
                    var input = args[++i];
                    var output = args[++i];
                    string text;
                    try { text = Describe.Of(Read(input)); }
                    catch (Exception e) { text = "error: " + e.GetType().Name + ": " + e.Message + "\n"; }
                    File.WriteAllText(output, text, Utf8);
                    break;
                case "serve":
                    Serve(args[++i]);
                    break;
                default:
                    Console.Error.WriteLine("peer: unknown command " + args[i]);
                    return 2;
            }
        }
        return 0;
    }
}
