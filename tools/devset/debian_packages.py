"""Installing the Debian packages a measuring aid reads."""
import os
import subprocess
import sys


def ensure_packages(packages, who):
    """Installs those of `packages` that are missing (as root, with apt-get);
    ends the program with a message naming them when it cannot."""
    missing = []
    for package in packages:
        status = subprocess.run(['dpkg-query', '-W', '-f=${Status}', package],
                                capture_output=True, text=True).stdout
        if 'install ok installed' not in status:
            missing.append(package)
    if not missing:
        return
    if os.geteuid() != 0:
        sys.exit('%s: missing packages %s (run as root to install them)'
                 % (who, ' '.join(missing)))
    print('%s: installing %s' % (who, ' '.join(missing)), file=sys.stderr)
    env = dict(os.environ, DEBIAN_FRONTEND='noninteractive')
    subprocess.run(['apt-get', 'update', '-qq'], check=True, env=env,
                   stdout=subprocess.DEVNULL)
    subprocess.run(['apt-get', 'install', '-y', '-qq', '--no-install-recommends'] + missing,
                   check=True, env=env, stdout=subprocess.DEVNULL)
