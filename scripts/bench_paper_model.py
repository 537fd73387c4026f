# The peer side of the print benchmark (tests/nets/test_print_benchmark.cpp): Blender's
# "Export Paper Model" add-on unfolds the same prisms onto A4 pages of a PDF file. Run headless:
#   blender -b --factory-startup --python scripts/bench_paper_model.py -- \
#       COUNT CORNERS RADIUS DEPTH MM_PER_UNIT RUNS OUT.pdf
# COUNT prisms of CORNERS corners, RADIUS and DEPTH in our outline units, each a separate part
# of one object. Our job prints at the print-size dialog's preset, the largest scale at which every net
# fits the page; the add-on is given the same: the largest scale at which its island of one
# such prism fits A4, found by halving. (MM_PER_UNIT, the size of one unit on our paper, is
# printed beside it for comparison.) Prints "PEER-MS t1 t2 ..." (each export's time inside this
# process, from its start to its return), "PEER-CPU-MS c1 c2 ..." (the CPU time of the thread
# that runs it, which other programs on the core do not move), "PEER-PAGES n" and "PEER-MM-PER-UNIT m" (the add-on's
# size of a unit on the paper), or "PEER-MISSING why" when the add-on is not there.
import re
import sys
import time

import addon_utils
import bpy

ADDON = "io_export_paper_model"


def main():
    args = sys.argv[sys.argv.index("--") + 1:]
    count, corners = int(args[0]), int(args[1])
    radius, depth, mm_per_unit = float(args[2]), float(args[3]), float(args[4])
    runs, out = int(args[5]), args[6]
    if not any(m.__name__ == ADDON for m in addon_utils.modules()):
        print("PEER-MISSING the Export Paper Model add-on (%s) is not installed" % ADDON)
        return
    addon_utils.enable(ADDON, default_set=True)

    def prisms(n):
        bpy.ops.object.select_all(action="SELECT")
        bpy.ops.object.delete()
        for i in range(n):
            bpy.ops.mesh.primitive_cylinder_add(vertices=corners, radius=radius, depth=depth,
                                                location=((i % 16) * 3 * radius,
                                                          (i // 16) * 3 * radius, 0))
        # The add-on unfolds the active object: the prisms are joined into one object of
        # separate parts, each part an island of its own.
        bpy.ops.object.select_all(action="SELECT")
        bpy.context.view_layer.objects.active = bpy.context.selected_objects[0]
        if n > 1:
            bpy.ops.object.join()

    # The add-on's scale is a divisor of the model's size (1/scale, in metres, exported in
    # millimetres), and with its automatic scale on (as the scene starts) it picks a whole
    # divisor of its own: off, so that the scale given is the one used.
    bpy.context.scene.paper_model.use_auto_scale = False

    def fits(scale):
        try:
            result = bpy.ops.export_mesh.paper_model(filepath=out, page_size_preset="A4",
                                                     scale=scale, file_format="PDF",
                                                     output_type="NONE")
        except RuntimeError as error:
            if "too big" not in str(error):
                raise
            return False
        return "FINISHED" in result

    # The smallest divisor at which the island fits: doubled until it fits, then halved.
    prisms(1)
    low, high = 1.0, 1.0
    while not fits(high):
        low, high = high, high * 2
    for _ in range(12):
        middle = (low + high) / 2
        if fits(middle):
            high = middle
        else:
            low = middle
    scale = high * 1.03  # a little room: the boundary is where the add-on's packing tips over
    prisms(count)

    times, cpu_times = [], []
    for _ in range(runs):
        start, cpu_start = time.perf_counter(), time.thread_time()
        bpy.ops.export_mesh.paper_model(filepath=out, page_size_preset="A4", scale=scale,
                                        file_format="PDF", output_type="NONE")
        times.append((time.perf_counter() - start) * 1000)
        cpu_times.append((time.thread_time() - cpu_start) * 1000)
    with open(out, "rb") as f:
        pages = len(re.findall(rb"/Type\s*/Page\b(?!s)", f.read()))
    print("PEER-MS " + " ".join("%.2f" % t for t in times))
    print("PEER-CPU-MS " + " ".join("%.2f" % t for t in cpu_times))
    print("PEER-PAGES %d" % pages)
    # The printed size of a unit (a Blender unit is a metre) against ours (MM_PER_UNIT).
    print("PEER-MM-PER-UNIT %.6g (ours %.6g)" % (1000 / scale, mm_per_unit))


main()
