#!/usr/bin/python3
"""One pod of an Indexed Job, run with podman as a cluster's node runs it.

    job_pod.py JOB_YAML INDEX CLAIM_FOLDER NAME [--read-only-claim]

The pod template's container runs with its image, command, working folder,
security context, limits and volume mounts; JOB_COMPLETION_INDEX is set as
the Job's controller sets it; the persistent volume claim is CLAIM_FOLDER and
an emptyDir a fresh file system of its own; the user is an arbitrary id that
the image does not know, with no home it can write (HOME is "/", on the
read-only root, whatever the image sets), and the pod has no network. A field of the template that this does not carry
over is an error, so that the recipe claims nothing the test does not do.
Exits with the container's status.
"""
import os
import sys

import yaml

ARBITRARY_USER = "1000680000:0"  # as OpenShift picks one: no entry in /etc/passwd


def known(mapping, keys, where):
    unknown = set(mapping) - set(keys)
    if unknown:
        sys.exit(f"job_pod.py: {where} has {sorted(unknown)}, which this runner does not carry over")


def podman_size(quantity):
    """A Kubernetes quantity (768Mi, 2Gi) as podman takes it."""
    for suffix, unit in (("Ki", "k"), ("Mi", "m"), ("Gi", "g")):
        if str(quantity).endswith(suffix):
            return str(quantity)[: -len(suffix)] + unit
    return str(quantity)


def main():
    job_file, index, claim, name = sys.argv[1:5]
    read_only_claim = "--read-only-claim" in sys.argv[5:]
    with open(job_file, encoding="utf-8") as stream:
        job = next(document for document in yaml.safe_load_all(stream) if document["kind"] == "Job")
    job_fields = job["spec"]
    assert job_fields["completionMode"] == "Indexed" and 0 <= int(index) < job_fields["completions"]
    pod = job_fields["template"]["spec"]
    known(pod, {"restartPolicy", "securityContext", "containers", "volumes"}, "the pod")
    assert pod["restartPolicy"] == "Never"
    known(pod.get("securityContext", {}), {"runAsNonRoot"}, "the pod's securityContext")
    (container,) = pod["containers"]
    known(container, {"name", "image", "workingDir", "command", "resources", "securityContext", "volumeMounts"},
          "the container")
    volumes = {volume["name"]: volume for volume in pod["volumes"]}

    command = [os.path.join(os.path.dirname(os.path.abspath(__file__)), "podman.sh"), "run", "--rm",
               "--name", name, "--network", "none", "--user", ARBITRARY_USER,
               "--env", "HOME=/", "--env", f"JOB_COMPLETION_INDEX={index}"]
    # The user is not root, whatever the image says.
    assert pod.get("securityContext", {}).get("runAsNonRoot") and not ARBITRARY_USER.startswith("0:")

    security = container.get("securityContext", {})
    known(security, {"readOnlyRootFilesystem", "allowPrivilegeEscalation", "capabilities"}, "the securityContext")
    if security.get("readOnlyRootFilesystem"):
        # Nothing writable but the volumes: podman's own tmpfs mounts stay out.
        command += ["--read-only", "--read-only-tmpfs=false"]
    if security.get("allowPrivilegeEscalation") is False:
        command += ["--security-opt", "no-new-privileges"]
    capabilities = security.get("capabilities", {})
    known(capabilities, {"drop"}, "the capabilities")
    for capability in capabilities.get("drop", []):
        command += ["--cap-drop", capability]

    resources = container.get("resources", {})
    known(resources, {"requests", "limits"}, "the resources")  # requests only place the pod
    limits = resources.get("limits", {})
    known(limits, {"memory", "cpu"}, "the limits")
    if "memory" in limits:
        command += ["--memory", podman_size(limits["memory"])]
    if "cpu" in limits:
        command += ["--cpus", str(limits["cpu"])]

    for mount in container.get("volumeMounts", []):
        known(mount, {"name", "mountPath"}, "a volume mount")
        volume = volumes[mount["name"]]
        known(volume, {"name", "persistentVolumeClaim", "emptyDir"}, "a volume")
        if "persistentVolumeClaim" in volume:
            command += ["--volume", f"{claim}:{mount['mountPath']}" + (":ro" if read_only_claim else "")]
        else:
            size = volume["emptyDir"].get("sizeLimit")
            options = "rw,mode=1777" + (f",size={podman_size(size)}" if size else "")
            command += ["--tmpfs", f"{mount['mountPath']}:{options}"]

    if "workingDir" in container:
        command += ["--workdir", container["workingDir"]]
    entry, *arguments = container["command"]
    command += ["--entrypoint", entry, container["image"], *arguments]
    os.execv(command[0], command)


if __name__ == "__main__":
    main()
