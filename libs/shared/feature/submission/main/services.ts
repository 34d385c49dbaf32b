// The back end and the once-per-installation flag the review's operations use; tests hand in others.
import { getStorage, type StorageType } from '@quorvanta/util';
import { submissionApi } from './endpoints';

export interface SubmissionServices {
  api: typeof submissionApi;
  storage: () => StorageType;
}

let services: SubmissionServices = { api: submissionApi, storage: getStorage };

export function setSubmissionServices(value: Partial<SubmissionServices>): void {
  services = { ...services, ...value };
}

export function getSubmissionServices(): SubmissionServices {
  return services;
}
