// The back end as the years feature's operations reach it; tests and the application may hand in
// another one.
import { Api } from '@quorvanta/api';
import { yearsApi } from './endpoints';

export interface YearsServices {
  api: typeof yearsApi;
  /** Help texts of messages (at the open task's help path). */
  fetchMessageInfo: typeof Api.fetchMessageInfo;
}

let services: YearsServices = { api: yearsApi, fetchMessageInfo: Api.fetchMessageInfo };

export function setYearsServices(value: Partial<YearsServices>): void {
  services = { ...services, ...value };
}

export function getYearsServices(): YearsServices {
  return services;
}
