"""The wheel of kivdescriptors: CMake builds the extension, the host library
and the plug-ins, and installs them (component "python") into the package
folder, where the module finds them: the extension's RUNPATH is $ORIGIN and
the plug-in package lies inside the module folder.

The CMake build is made in build-wheel/cmake; KIV_BUILD_DIR=build makes the
wheel from a build tree already there (configured for the same Python)
instead, setuptools' files in build/python-wheel. Editable installs are not supported: PYTHONPATH=build/python runs
the module from the build tree."""

import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tempfile

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = os.path.dirname(os.path.abspath(__file__))
GIVEN_BUILD = os.environ.get("KIV_BUILD_DIR")
# setuptools' own files go beside the CMake build.
WHEEL_BUILD = (os.path.join(os.path.abspath(GIVEN_BUILD), "python-wheel") if GIVEN_BUILD
               else os.path.join(ROOT, "build-wheel"))
os.makedirs(WHEEL_BUILD, exist_ok=True)


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(kiv_descriptors VERSION ([0-9.]+)", f.read()).group(1)


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    raise RuntimeError("%s: no %s in CMakeCache.txt" % (build, name))


class CMakeBuild(build_ext):
    """Builds the targets of the module with CMake and installs them into
    the package folder of the wheel."""

    def build_extension(self, ext):
        if self.inplace:
            raise RuntimeError("kivdescriptors has no editable install; run it from the build "
                               "tree with PYTHONPATH=build/python")
        build = os.path.abspath(GIVEN_BUILD) if GIVEN_BUILD else os.path.join(WHEEL_BUILD, "cmake")
        if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
            if GIVEN_BUILD:
                raise RuntimeError("KIV_BUILD_DIR=%s: no CMake build there" % GIVEN_BUILD)
            generator = ["-G", "Ninja"] if shutil.which("ninja") else []
            subprocess.check_call(["cmake", "-S", ROOT, "-B", build, *generator,
                                   "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DKIV_TESTS=OFF",
                                   "-DPython_EXECUTABLE=" + sys.executable])
        subprocess.check_call(["cmake", "--build", build, "--target", "kivdescriptors",
                               "--parallel", str(os.cpu_count() or 1)])
        os.makedirs(self.build_temp, exist_ok=True)
        with tempfile.TemporaryDirectory(dir=self.build_temp) as staging:
            subprocess.check_call(["cmake", "--install", build, "--component", "python",
                                   "--prefix", staging, "--strip"])
            installed = os.path.join(staging, cache_value(build, "KIV_PYTHON_INSTALL_DIR"),
                                     "kivdescriptors")
            target = os.path.join(os.path.abspath(self.build_lib), "kivdescriptors")
            shutil.copytree(installed, target, dirs_exist_ok=True)
        module = "_core" + sysconfig.get_config_var("EXT_SUFFIX")
        if not os.path.exists(os.path.join(target, module)):
            raise RuntimeError("%s holds no %s: that build was made for another Python than %s"
                               % (build, module, sys.executable))


setup(
    version=project_version(),
    packages=["kivdescriptors"],
    package_dir={"": "python"},
    package_data={"kivdescriptors": ["py.typed", "_core.pyi"]},
    ext_modules=[Extension("kivdescriptors._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": os.path.join(WHEEL_BUILD, "setuptools")},
             "egg_info": {"egg_base": WHEEL_BUILD}},
    zip_safe=False,
)
